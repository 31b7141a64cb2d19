// What the credit windows need from the running session, and their registration with the window registry.
#pragma once

#include "ui/window_catalogue.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QSqlDatabase>

class QHBoxLayout;

#include <functional>

namespace vartash::credits {

// Window names of the plan agreement viewer, the conversion, the project source move, the plan renumbering and the
// title refresh.
inline const QString kPlanAgreementName = ui::windowName(ui::WindowId::PlanAgreement);
inline const QString kConversionName = ui::windowName(ui::WindowId::Conversion);
inline const QString kSourceMoveName = ui::windowName(ui::WindowId::SourceMove);
inline const QString kRenumberName = ui::windowName(ui::WindowId::Renumber);
inline const QString kTitleRefreshName = ui::windowName(ui::WindowId::TitleRefresh);

// A row of buttons of a window, each named, captioned and tied to what it runs.
struct BarButton {
    QString name;
    QString caption;
    std::function<void()> onClick;
};
QHBoxLayout *buttonBar(QWidget *window, const QList<BarButton> &buttons);

// The rights test of a window's writes that has none of its own: `insert`, variant 1. False after the notice (or
// silently, as the answer says) when it refuses.
bool insertRightAllows(const ui::WindowContext &context, QWidget *parent);

// Registers the credit windows (agreements, plan agreements, searches, conversion, moves, renumbering, title
// refresh and the sort key commands) under their window names.
void registerCreditWindows(ui::WindowRegistry &registry, const ui::WindowContext &context);

} // namespace vartash::credits
