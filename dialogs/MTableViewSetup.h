#pragma once

class QTreeView;

// The look of the wizards' table previews: a plain list of rows with a
// heading, columns 80 pixels wide, fast on a million rows.
namespace MTableViewSetup {

void SetupPreviewList(QTreeView& list);

}  // namespace MTableViewSetup
