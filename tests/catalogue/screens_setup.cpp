// The update notice against a bare store; no network is used.
#include "QuickTestSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)

QUICK_TEST_MAIN_WITH_SETUP(catalogue_screens, corvane::testing::BareStoreSetup)
