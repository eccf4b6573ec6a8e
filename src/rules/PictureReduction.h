#pragma once

// Whole-number reduction of a picture for an image slot: 1 when it fits,
// otherwise the larger side over the slot's, rounded up. Sizes in twips, the
// picture's with the border a slot has.
int ReductionFactor(double w, double h, int boxW, int boxH);
