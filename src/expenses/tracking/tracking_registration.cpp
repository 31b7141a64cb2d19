/*
 * Registers the four tracking windows by name, each with a factory that builds a new window when
 * the registry calls it. The overload taking a window context and a settings reader packs both
 * into a TrackingContext and passes it to the other one.
 */
#include "expenses/tracking/tracking_companies_window.h"
#include "expenses/tracking/tracking_raw_editor.h"
#include "expenses/tracking/tracking_type_window.h"
#include "expenses/tracking/tracking_window.h"

namespace vartash::expenses {

// The factories capture their own copy of the context, so the caller's may go away, but that copy
// holds a pointer to the registry.
void registerTrackingWindows(ui::WindowRegistry &registry, const TrackingContext &context) {
    TrackingContext own = context;
    own.expenses.form.registry = &registry;
    registry.registerWindow(kTrackingWindowName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new TrackingWindow(own); });
    registry.registerWindow(kTrackingCompaniesName, [own](ui::WindowRegistry &) -> QWidget * {
        return new TrackingCompaniesWindow(own.expenses);
    });
    // The ministry's type is read when the window is built, so a changed setting shows at the next
    // opening.
    registry.registerWindow(kTrackingTypeChangerName, [own](ui::WindowRegistry &) -> QWidget * {
        return new TrackingTypeWindow(own.ministryDocumentType());
    });
    registry.registerWindow(kTrackingRawEditorName,
                            [own](ui::WindowRegistry &) -> QWidget * { return new TrackingRawEditor(own.expenses); });
}

void registerTrackingWindows(ui::WindowRegistry &registry, const ui::WindowContext &window,
                             const std::function<QVariant(const QString &)> &setting) {
    registerTrackingWindows(registry, TrackingContext{{window}, [setting] {
                                                          // Calling an empty std::function throws, hence the
                                                          // test; without a reader the type is simply empty.
                                                          return setting
                                                                     ? setting(kTrackingMinistryTypeSetting).toString()
                                                                     : QString();
                                                      }});
}

} // namespace vartash::expenses
