#pragma once

#include <QTemporaryDir>

// Each test process keeps its settings, application data and cache in a folder of its own, so one
// test's stored choices never reach another: HOME and the XDG folders point into `home`, set
// before the application object exists. False when the folder could not be made.
inline bool usePrivateHome(const QTemporaryDir& home)
{
    if (!home.isValid())
        return false;
    qputenv("HOME", home.path().toUtf8()); // where test-mode standard paths live
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    return true;
}
