#pragma once

#include <QString>

// Set once by Main before any window shows; only SplashMode changes later.
inline QString AppTitle;
inline QString AppVersion;
inline QString HistoryText;
inline bool SplashMode = true;
inline QString DataPath;
inline QString MasterFile;
inline QString PreviewFile;
