// What the analysis windows share: the window context they are built with and the tables' helpers their rules use.
#pragma once

#include "reports/analysis/analysis_tables.h"
#include "ui/report_window.h"
#include "ui/window_context.h"
