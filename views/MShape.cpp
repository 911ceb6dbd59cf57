/*
 * Builds and copies the 2D shapes that views draw. CopyFrom first copies the properties every
 * shape has. It then uses BothAre dynamic casts to find the first kind that both objects share,
 * and copies only that kind's fields. Clone makes a fresh object and hands it to CopyFrom. Pixmaps
 * are copied through CopyPicture, which duplicates either the bitmap pixels or the picture's group
 * of objects. The Make functions return ready-built lines, arrows, text and outlines.
 */
#include "views/MShape.h"

#include "views/ArcShape.h"
#include "views/FigureShape.h"
#include "views/MStringShapeExt.h"
#include "views/PixmapShape.h"
#include "views/RoundRectShape.h"

#include <QPainter>

namespace MShape {

void SetRect(RectShape& shape, double left, double top, double width, double height)
{
    // The shape stores its centre, not its corner: left 10, top 20, width 40, height 30 gives X
    // 30, Y 35.
    shape.SetX(left + width / 2);
    shape.SetY(top + height / 2);
    shape.SetWidth(width);
    shape.SetHeight(height);
}

CurveShapeRef Clone(const CurveShape& source)
{
    auto copy = std::make_shared<CurveShape>();
    CopyFrom(*copy, source);
    return copy;
}

Group2DRef Clone(const Group2D& source)
{
    auto copy = std::make_shared<Group2D>();
    CopyFrom(*copy, source);
    return copy;
}

StringShapeRef Clone(const StringShape& source)
{
    auto copy = std::make_shared<StringShape>();
    CopyFrom(*copy, source);
    return copy;
}

namespace {

template <typename T>
bool BothAre(const Object2D& a, const Object2D& b, T*& outA, const T*& outB)
{
    // CopyFrom's destination arrives here as a const reference so that both arguments share one
    // signature; the const_cast gives back the writable pointer that CopyFrom writes through.
    outA = dynamic_cast<T*>(const_cast<Object2D*>(&a));
    outB = dynamic_cast<const T*>(&b);
    return outA && outB;
}

void CopyPicture(PixmapShape& destination, const PixmapShape& source)
{
    const PictureRef& image = source.Image();
    if (image) {
        PictureRef copy;
        // A nonzero depth takes the pixel branch, which copies pixel for pixel; depth zero takes
        // the branch that carries a group of objects instead.
        if (image->Depth() != 0) {
            copy = std::make_shared<Picture>(image->Width(), image->Height(), image->Depth());
            QPainter painter(&copy->Bitmap());
            // Source mode makes the copied pixels, alpha included, replace what the new bitmap
            // holds instead of blending over it.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image->Bitmap());
        } else {
            copy = std::make_shared<Picture>(image->Width(), image->Height(), Group2DRef());
            if (image->Objects()) {
                // A bare Clone of a group is empty; a copied picture must still
                // show its scene, so the clone shares the source's items.
                Group2DRef group = Clone(*image->Objects());
                for (const Object2DRef& item : image->Objects()->Items())
                    group->Append(item);
                copy->SetObjects(std::move(group));
            }
        }
        destination.SetImage(std::move(copy));
    }
    // The source rectangle is copied even when the source has no image, in which case the
    // destination keeps its own image.
    destination.SetSourceHeight(source.SourceHeight());
    destination.SetSourceLeft(source.SourceLeft());
    destination.SetSourceTop(source.SourceTop());
    destination.SetSourceWidth(source.SourceWidth());
}

}

void CopyFrom(Object2D& destination, const Object2D& source)
{
    // Copying an object onto itself would change nothing, so it returns at once.
    if (&destination == &source)
        return;
    destination.SetBorder(source.Border());
    destination.SetBorderColor(source.BorderColor());
    destination.SetBorderWidth(source.BorderWidth());
    destination.SetFill(source.Fill());
    destination.SetFillColor(source.FillColor());
    destination.SetRotation(source.Rotation());
    destination.SetScale(source.Scale());
    destination.SetX(source.X());
    destination.SetY(source.Y());

    {
        CurveShape* to; const CurveShape* from;
        // Each block returns on its first match, so later kinds are never tried; two objects of
        // different kinds get only the common properties.
        if (BothAre(destination, source, to, from)) {
            to->SetOrder(from->Order());
            for (int i = 0; i < from->Order(); ++i) {
                to->SetControlX(i, from->ControlX(i));
                to->SetControlY(i, from->ControlY(i));
            }
            to->SetSegments(from->Segments());
            to->SetX2(from->X2());
            to->SetY2(from->Y2());
            return;
        }
    }
    {
        RectShape* to; const RectShape* from;
        if (BothAre(destination, source, to, from)) {
            to->SetHeight(from->Height());
            to->SetWidth(from->Width());
            OvalShape* ovalTo; const OvalShape* ovalFrom;
            RoundRectShape* roundTo; const RoundRectShape* roundFrom;
            // Oval is tested before round rectangle, and arc angles are only looked for inside the
            // oval branch.
            if (BothAre(destination, source, ovalTo, ovalFrom)) {
                ovalTo->SetSegments(ovalFrom->Segments());
                ArcShape* arcTo; const ArcShape* arcFrom;
                if (BothAre(destination, source, arcTo, arcFrom)) {
                    arcTo->SetArcAngle(arcFrom->ArcAngle());
                    arcTo->SetStartAngle(arcFrom->StartAngle());
                }
            } else if (BothAre(destination, source, roundTo, roundFrom)) {
                roundTo->SetCornerHeight(roundFrom->CornerHeight());
                roundTo->SetCornerWidth(roundFrom->CornerWidth());
                roundTo->SetSegments(roundFrom->Segments());
            }
            return;
        }
    }
    {
        StringShape* to; const StringShape* from;
        if (BothAre(destination, source, to, from)) {
            to->SetBold(from->Bold());
            to->SetItalic(from->Italic());
            to->SetText(from->Text());
            to->SetTextFont(from->TextFont());
            to->SetTextSize(from->TextSize());
            to->SetUnderline(from->Underline());
            return;
        }
    }
    {
        Group2D* to; const Group2D* from;
        // A group matches here and stops the search with none of its items copied.
        if (BothAre(destination, source, to, from))
            return;
    }
    {
        FigureShape* to; const FigureShape* from;
        if (BothAre(destination, source, to, from)) {
            // The old parts are removed first so they do not remain alongside the copies.
            to->RemoveAll();
            for (int i = 0; i < from->Count(); ++i)
                to->Append(Clone(*from->Item(i)));
            return;
        }
    }
    {
        PixmapShape* to; const PixmapShape* from;
        // Pixmap is the last kind tested, so no return is needed after it.
        if (BothAre(destination, source, to, from))
            CopyPicture(*to, *from);
    }
}

Group2DRef MakeHorizontalArrow(double x1, double x2, double y, double size, RgbColor color, double width)
{
    // d points the barbs back from the tip: x1 0, x2 10, size 4 gives d 2 and barb ends (8, y-2)
    // and (8, y+2); with x1 20 instead, d is -2 and the barbs end at x 12.
    const double d = x1 <= x2 ? size / 2 : -size / 2;
    auto group = std::make_shared<Group2D>();
    // Room for the shaft and its two barbs.
    group->Reserve(3);
    // The lambda writes into the group and uses the caller's colour and width, which it captures
    // by reference.
    auto addLine = [&](double ax, double ay, double bx, double by) {
        auto line = std::make_shared<CurveShape>();
        line->SetX(ax);
        line->SetY(ay);
        line->SetX2(bx);
        line->SetY2(by);
        line->SetBorderColor(color);
        line->SetBorderWidth(width);
        group->Append(std::move(line));
    };
    addLine(x1, y, x2, y);
    addLine(x2, y, x2 - d, y - size / 2);
    addLine(x2, y, x2 - d, y + size / 2);
    return group;
}

StringShapeRef MakeText(const QString& text, const QString& font, double size, double x, double y, int code)
{
    auto shape = std::make_shared<StringShape>();
    shape->SetTextFont(font);
    shape->SetTextSize(size);
    MStringShapeExt::SetString(*shape, text, x, y, code);
    return shape;
}

CurveShapeRef MakeLine(double x1, double y1, double x2, double y2)
{
    auto line = std::make_shared<CurveShape>();
    line->SetX(x1);
    line->SetY(y1);
    line->SetX2(x2);
    line->SetY2(y2);
    return line;
}

RectShapeRef MakeOutline(double left, double top, double width, double height)
{
    auto rect = std::make_shared<RectShape>();
    SetRect(*rect, left, top, width, height);
    // Fill 0 counts as unfilled, because MShapeStyle::HasFill needs Fill > 0; Border 100 is
    // positive, so the shape counts as outlined while its border width is too.
    rect->SetBorder(100);
    rect->SetFill(0);
    return rect;
}

double OvalArrowWidth(double height)
{
    // A height of 30 gives a width of 20.
    return height * 2 / 3;
}

}
