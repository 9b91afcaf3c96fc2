#pragma once
// The form's leader panel and indicator lists filled for a record session: the record view's
// showLeader and refreshIndicators hooks. What the lists hold comes from leader_panel.h and
// indicator_lists.h; these functions put it into the widgets.
#include <string>

class CRecordForm;
class CRecordSession;
struct FieldDef;
struct RecordViewHooks;

// Refills the five leader lists and their label cells for the working record, and enables them
// unless the catalogue has no leader fields or the record is read-only.
void ShowLeaderPanel(CRecordSession& session, CRecordForm& form);

// The indicator lists for grid row `row` of the field grid: the header row disables both; a
// subfield row keeps their items and enables each as its field's definition allows; a field row
// refills them from the definition of its tag and type code.
void RefreshIndicatorLists(CRecordSession& session, CRecordForm& form, int row);

// The definition whose indicators a field row of that tag shows: the last one, in dictionary
// order, of the tag and of the type code the view uses for it ("" for a variable field);
// nullptr when none.
const FieldDef* IndicatorDefinition(CRecordSession& session, const std::string& tag);

// Installs the two hooks.
void InstallRecordPanels(RecordViewHooks& hooks);
