#pragma once

#include "ui/common/BottomSheet.h"

namespace orbit {

class CardEditorView;

// The bottom sheet the card editor lives in (90 % × 95 % of the window). A click beside it does
// nothing, and Escape takes the close icon's path, so the save rules run however the person leaves.
class CardEditorSheet : public BottomSheet {
    Q_OBJECT
public:
    CardEditorSheet(QWidget* context, CardEditorView* editor);
    CardEditorView* editor() const { return editor_; }
    void reject() override;

private:
    CardEditorView* editor_;
};

} // namespace orbit
