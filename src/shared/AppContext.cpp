#include "AppContext.h"

#include "shared/VersionInfo.h"

AppContext MakeAppContext(const QString& dataPath, const QString& statePath) {
    const BuildInfo& b = ThisBuild();
    AppContext c;
    c.AppTitle = b.Title;
    c.AppVersion = MakeAppVersion(b.Major, b.Minor, b.Revision);
    c.HistoryText = MakeHistoryText();
    c.DataPath = dataPath;
    c.MasterFile = dataPath + u'/' + MasterFileName;
    c.PreviewFile = dataPath + u'/' + PreviewFileName;
    c.StatePath = statePath;
    return c;
}
