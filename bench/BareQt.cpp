// The floor for the start-up benchmark: the least a Qt Widgets program with Brenmo's look needs to
// do before its main window appears. A main window titled as Brenmo's with a menu of two items,
// an MDI area and two sub-windows holding empty table views, both minimized as Brenmo starts them,
// and the same font, 11 pixels high: Tahoma, on Linux from Debian's fonts-wine registered with the
// application.

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTableView>

namespace {

QStringList tahoma() {
#ifdef Q_OS_WIN
    // One of Windows' own fonts.
    return {QStringLiteral("Tahoma")};
#else
    const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (!QFileInfo::exists(file))
        return {};
    const int id = QFontDatabase::addApplicationFont(file);
    return id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
#endif
}

QFont formFont() {
    QFont font;
    const QStringList families = tahoma();
    if (families.isEmpty())
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else
        font.setFamilies({families.front()});
    font.setPixelSize(11);
    return font;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QFont font = formFont();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TEST"));
    window.setFont(font);
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Вся фигня"));
    menu->setFont(font);
    menu->addAction(QStringLiteral("Типы юнитов"));
    menu->addAction(QStringLiteral("Калькулятор битв"));
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    for (const QSize size : {QSize(934, 212), QSize(584, 262)}) {
        auto* view = new QTableView;
        view->resize(size);
        QMdiSubWindow* child = area->addSubWindow(view);
        child->setFont(font);
        child->showMinimized();
    }
    window.resize(984, 662);
    window.show();
    return QApplication::exec();
}
