/*
 * Sets up an overlay panel placed at the bottom, with a small handle above the caller's content.
 * Placement, size and closing are left to OverlayDialog, which is only configured here.
 */
#include "ui/common/BottomSheet.h"

#include "ui/common/Theme.h"

#include <QFrame>
#include <QVBoxLayout>

namespace orbit {

BottomSheet::BottomSheet(QWidget* context, QWidget* content, double widthFraction, double heightFraction)
    : OverlayDialog(context), content_(content) {
    setPlacement(Placement::bottom);
    setDismissOnScrim(true);
    setPanelFractions(widthFraction, heightFraction);
    Theme::setPanelShape(panel(), PanelShape::sheet);
    auto* layout = new QVBoxLayout(panel());
    // No bottom margin, so the content reaches the panel's lower edge.
    layout->setContentsMargins(Theme::kSpace4, Theme::kSpace3, Theme::kSpace4, 0);
    layout->setSpacing(Theme::kSpace2);
    // The drag handle every sheet shows at its top.
    auto* handle = new QFrame(panel());
    handle->setObjectName(QStringLiteral("sheetHandle"));
    handle->setFixedSize(32, 4);
    handle->setAttribute(Qt::WA_StyledBackground);
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    // Without content the sheet shows just its handle. The stretch gives the content all the
    // height the handle leaves.
    if (content_) {
        content_->setParent(panel());
        layout->addWidget(content_, 1);
    }
}

} // namespace orbit
