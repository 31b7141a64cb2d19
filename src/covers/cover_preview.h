#pragma once
// Showing a cover paper: the organisation row with this print's own values laid over it (never stored), then the
// template in the preview, or through a caller's hook (tests see what would print). The kit's print windows do the
// same, so the covers name the kit's.
#include "ui/print_window.h"

namespace vartash::covers {

using PreviewHook = ui::PreviewHook;
using ui::previewWithOrganisation;

} // namespace vartash::covers
