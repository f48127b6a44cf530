#include "TestInputContext.h"

#include <qpa/qplatforminputcontextplugin_p.h>

// Makes the tests' input context when the platform asks for the input method "brenmo-test".
class TestInputMethodPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "TestInputMethod.json")
public:
    QPlatformInputContext* create(const QString& key, const QStringList&) override {
        return key == QLatin1String("brenmo-test") ? new testsupport::TestInputContext : nullptr;
    }
};

#include "TestInputMethodPlugin.moc"
