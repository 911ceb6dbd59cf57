/*
 * Builds the two menu-bar descriptions as static tables, each filled on the first call to its
 * accessor and returned unchanged afterwards. The Edit items and the Help menu come from shared
 * helpers, so both bars carry identical names, captions and shortcuts for them, and each bar then
 * appends its own Edit items. Items are aggregate-initialised Item values, with a
 * default-constructed Item standing for a separator. The names are what windows look items up by.
 */
#include "app/MMenuBars.h"

namespace MMenuBars {

namespace {

// A default Item has an empty name, which the Item type marks as a separator line.
MMenuBars::Item Separator()
{
    return {};
}

// The Edit items the system does not enable itself; both bars share them.
std::vector<Item> EditItems()
{
    // Clear has no shortcut: an empty QString leaves the item without one.
    return {
        {QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z")},
        Separator(),
        {QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X")},
        {QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V")},
        {QStringLiteral("EditClear"), QStringLiteral("Clear"), QString()},
    };
}

// About takes AboutRole, which lets Qt move the item into the application menu on macOS; both bars
// share this whole menu.
Menu HelpMenu()
{
    return {QStringLiteral("HelpMenu"),
            QStringLiteral("&Help"),
            {
                {QStringLiteral("HelpUserGuide"), QStringLiteral("Karyoquill &User Guide"), QStringLiteral("F1")},
                Separator(),
                {QStringLiteral("HelpAboutKaryoquill"), QStringLiteral("About Karyoquill..."), QString(),
                 QAction::AboutRole},
            }};
}

}  // namespace

const std::vector<Menu>& ProjectMenu()
{
    // Built by the lambda once, on the first call, and kept for the program's life, so the
    // returned reference stays valid; C++ makes that first initialisation thread-safe.
    static const std::vector<Menu> menus = [] {
        std::vector<Item> edit = EditItems();
        // Preferences follows the shared Edit items after a separator, and only in the project
        // bar; its PreferencesRole lets Qt move it the way About is moved.
        edit.push_back(Separator());
        edit.push_back({QStringLiteral("EditPreferences"), QStringLiteral("&Preferences..."),
                        QStringLiteral("Ctrl+,"), QAction::PreferencesRole});
        // Project bar: File, Edit, Data, View and Help, in that order, with the same menu names
        // the view bar uses for File, Edit, View and Help.
        return std::vector<Menu>{
            {QStringLiteral("FileMenu"),
             QStringLiteral("&File"),
             {
                 {QStringLiteral("FileNew"), QStringLiteral("&New"), QStringLiteral("Ctrl+N")},
                 {QStringLiteral("FileOpen"), QStringLiteral("&Open..."), QStringLiteral("Ctrl+O")},
                 {QStringLiteral("FileClose"), QStringLiteral("&Close"), QStringLiteral("Ctrl+W")},
                 Separator(),
                 {QStringLiteral("FileSave"), QStringLiteral("&Save"), QStringLiteral("Ctrl+S")},
                 {QStringLiteral("FileSaveAs"), QStringLiteral("Save &As..."), QString()},
                 Separator(),
                 {QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"),
                  QAction::QuitRole},
             }},
            {QStringLiteral("EditMenu"), QStringLiteral("&Edit"), edit},
            {QStringLiteral("DataMenu"),
             QStringLiteral("&Data"),
             {
                 {QStringLiteral("DataImportFile"), QStringLiteral("&Import File..."), QStringLiteral("Ctrl+I")},
                 {QStringLiteral("DataEditFile"), QStringLiteral("&Edit Config..."), QString()},
                 {QStringLiteral("DataRemoveFile"), QStringLiteral("&Remove File"), QString()},
             }},
            {QStringLiteral("ViewMenu"),
             QStringLiteral("&View"),
             {
                 {QStringLiteral("ViewNewCircleView"), QStringLiteral("New &Circle View..."), QString()},
                 {QStringLiteral("ViewNewLinearView"), QStringLiteral("New &Linear View..."), QString()},
                 Separator(),
                 {QStringLiteral("ViewOpenView"), QStringLiteral("&Open View"), QString()},
                 {QStringLiteral("ViewRemoveView"), QStringLiteral("&Delete View"), QString()},
             }},
            HelpMenu(),
        };
    }();
    return menus;
}

const std::vector<Menu>& DrawViewMenuBar()
{
    // Built once in the same way; this bar has no Data menu, and here Ctrl+S means Save Image
    // rather than Save.
    static const std::vector<Menu> menus = [] {
        std::vector<Item> edit = EditItems();
        edit.push_back(Separator());
        // Find and Config View follow the shared Edit items, each after its own separator.
        edit.push_back({QStringLiteral("EditFind"), QStringLiteral("&Find..."), QStringLiteral("Ctrl+F")});
        edit.push_back(Separator());
        edit.push_back({QStringLiteral("EditConfig"), QStringLiteral("&Config View..."), QString()});
        // Zoom In lists two key sequences in the "; "-separated form the Item type describes.
        return std::vector<Menu>{
            {QStringLiteral("FileMenu"),
             QStringLiteral("&File"),
             {
                 {QStringLiteral("FileClose"), QStringLiteral("&Close"), QStringLiteral("Ctrl+W")},
                 Separator(),
                 {QStringLiteral("FileSaveImage"), QStringLiteral("&Save Image..."), QStringLiteral("Ctrl+S")},
                 Separator(),
                 {QStringLiteral("FilePrintSetup"), QStringLiteral("Page &Setup..."), QString()},
                 {QStringLiteral("FilePrint"), QStringLiteral("&Print..."), QStringLiteral("Ctrl+P")},
                 Separator(),
                 {QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"),
                  QAction::QuitRole},
             }},
            {QStringLiteral("EditMenu"), QStringLiteral("&Edit"), edit},
            {QStringLiteral("ViewMenu"),
             QStringLiteral("&View"),
             {
                 {QStringLiteral("ViewZoomIn"), QStringLiteral("Zoom &In"), QStringLiteral("Ctrl++; Ctrl+=")},
                 {QStringLiteral("ViewZoomOut"), QStringLiteral("Zoom &Out"), QStringLiteral("Ctrl+-")},
                 {QStringLiteral("ViewActualSize"), QStringLiteral("&Actual Size"), QStringLiteral("Ctrl+0")},
             }},
            HelpMenu(),
        };
    }();
    return menus;
}

}  // namespace MMenuBars
