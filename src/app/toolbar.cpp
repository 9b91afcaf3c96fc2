/*
 * Keeps the button order in one static table and derives each icon from the command id, so a new
 * button needs both a row and a PNG resource named after its id.
 */
#include "app/toolbar.h"

#include "ui/command_ids.h"

namespace {

using namespace ui::cmd;

const ToolbarButton kButtons[] = {
    {kFileOpen, "Open a database"},
    {kSaveRecord, "Save the record"},
    {0, ""},
    {kNewRecord, "New record"},
    {kCharacterMap, "Character map"},
    {kSearchButton, "Search the database"},
    {0, ""},
    {kFullRecordView, "Full record"},
    {kToggleAbsentFields, "Show or hide empty fields"},
    {0, ""},
    {kCopyToClipboard, "Copy to the record clipboard"},
    {kPasteRecord, "Paste from the record clipboard"},
    {0, ""},
    {kSubfieldUp, "Move the subfield up"},
    {kSubfieldDown, "Move the subfield down"},
    {0, ""},
    {kEditFieldDialog, "Edit the field"},
    {0, ""},
    {kHelp, "Help"},
};

}  // namespace

// The span points at static storage and stays valid after the call.
std::span<const ToolbarButton> ToolbarButtons() { return kButtons; }

QIcon ToolbarIcon(int commandId) { return QIcon(QStringLiteral(":/toolbar/%1.png").arg(commandId)); }
