#pragma once
// The searches of the cover and clearance windows ("TForm94" contractual, "TForm99" trust, "TForm100" temporary,
// "TForm103" clearance): the kit's criteria search over each table, handing the chosen row back to its window.
#include "ui/search_window.h"

namespace vartash::covers {

inline const QString kContractualSearch = QStringLiteral("TForm94");
inline const QString kTrustSearch = QStringLiteral("TForm99");
inline const QString kTemporarySearch = QStringLiteral("TForm100");
inline const QString kClearanceSearch = QStringLiteral("TForm103");

ui::SearchDefinition contractualSearchDefinition();
ui::SearchDefinition trustSearchDefinition();
ui::SearchDefinition temporarySearchDefinition();
ui::SearchDefinition clearanceSearchDefinition();

// The `ID` of the row a search handed back in its opening values; 0 when there is none.
qint64 chosenSearchRow(const QVariantMap &openValues);

void registerCoverSearches(ui::WindowRegistry &registry, const ui::WindowContext &context,
                           std::function<QSqlDatabase()> perYear);

} // namespace vartash::covers
