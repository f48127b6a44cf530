#include "ToolkitTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <cstring>

namespace application {

namespace {

// Qt's translation, passed on for the child window's frame only.
class FrameTexts : public QTranslator {
public:
    explicit FrameTexts(QObject* parent)
        : QTranslator(parent) {}

    bool load(const QLocale& locale) {
        return qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (!context || std::strcmp(context, "QMdiSubWindow") != 0)
            return {};
        return qt_.translate(context, sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return qt_.isEmpty(); }

private:
    QTranslator qt_;
};

} // namespace

void installToolkitTexts(QCoreApplication& app) {
    auto* texts = new FrameTexts(&app);
    // A desktop in a language Qt has no translation for keeps Qt's English.
    if (texts->load(QLocale::system()))
        QCoreApplication::installTranslator(texts);
    else
        delete texts;
}

} // namespace application
