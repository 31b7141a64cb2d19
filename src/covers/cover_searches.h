#pragma once
// The searches of the cover and clearance windows (TForm94 contractual, TForm99 trust, TForm100 temporary,
// TForm103 clearance): the kit's criteria search over each table, handing the chosen row back to its window.
#include "ui/search_window.h"
#include "ui/window_catalogue.h"

namespace vartash::covers {

inline const QString kContractualSearch = ui::windowName(ui::WindowId::ContractualCoverSearch);
inline const QString kTrustSearch = ui::windowName(ui::WindowId::TrustCoverSearch);
inline const QString kTemporarySearch = ui::windowName(ui::WindowId::TemporaryCoverSearch);
inline const QString kClearanceSearch = ui::windowName(ui::WindowId::ClearanceSearch);

ui::SearchDefinition contractualSearchDefinition();
ui::SearchDefinition trustSearchDefinition();
ui::SearchDefinition temporarySearchDefinition();
ui::SearchDefinition clearanceSearchDefinition();

// The `ID` of the row a search handed back in its opening values; 0 when there is none.
qint64 chosenSearchRow(const QVariantMap &openValues);

void registerCoverSearches(ui::WindowRegistry &registry, const ui::WindowContext &context);

} // namespace vartash::covers
