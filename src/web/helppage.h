#pragma once

#include <QString>

// The generated page of Help > "Help and shortcuts": the panels and the program's keys.
QString helpPageHtml();
