#include "PictureReduction.h"

#include <cmath>

int ReductionFactor(double w, double h, int boxW, int boxH) {
    if (w <= boxW && h <= boxH)
        return 1;
    const bool wide = w > h;
    const long side = std::lround(wide ? w : h);
    const int box = wide ? boxW : boxH;
    return int(side / box + (side % box > 0 ? 1 : 0));
}
