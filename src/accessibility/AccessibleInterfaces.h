#pragma once

// Gives screen readers the program's own accessible interfaces for the kinds
// of control Qt describes too little or wrongly: combo boxes, labels and
// links, colour swatches, image slots, captioned frames and menu entries.
// Call once the application object exists (Qt's own factory, installed with
// it, would otherwise come first); calling it again is harmless.
void InstallAccessibleInterfaces();
