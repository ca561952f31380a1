// The text of the zoom box: a percentage, written as any expression the evaluator reads ("150%",
// "100*sqrt(2)").
#pragma once

#include <QString>

namespace vt {

// The zoom factor (1 = 100 %) of the text before its first "%" (all of it when there is none). Raises
// "Invalid numeric value" below 0.0001 and above 100, and the evaluator's error for text it cannot read.
double ZoomFactorFromText(const QString& text);

// The text the box shows for a zoom: round(factor * 100) followed by "%".
QString ZoomPercentText(double factor);

} // namespace vt
