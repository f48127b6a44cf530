#pragma once

#include "application/ActionList.h"
#include "application/MdiMenuBar.h"

#include <QMainWindow>
#include <QMargins>
#include <QSize>

class QAction;
class QMdiArea;
class QMenu;
class TfSimple;

// The main window: a multiple-document frame whose menu brings either child window to the front.
// Its closing ends the run.
//
// Its components and handlers keep these names on purpose, and it reaches the child windows only
// through the globals fUnit and fBattle: keep both. The handlers' Sender is unused.
class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // The frame's client area. Child windows are placed from it while the frame is still hidden
    // and cannot report its size yet.
    static constexpr QSize clientSize{984, 642};

    TfMain();
    ~TfMain() override;

    application::ActionList* alMain;
    QAction* aExit;
    application::MdiMenuBar* mmMain;
    QMenu* miProgram;
    QAction* miUnit;
    QAction* miBattle;

    // The client area that holds the child windows.
    QMdiArea* clientArea() const { return clientArea_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aExitExecute(QObject* Sender);
    void miUnitClick(QObject* Sender);
    void miBattleClick(QObject* Sender);

    void bringToTopLeft(TfSimple* form);
    void bindWindowsKeys();
    // Centres the outer frame, taken to have `frame` round the window, on the whole desktop.
    void centreOnDesktop(const QMargins& frame);

    QMdiArea* clientArea_;
    // The frame the window was centred for; checked against the real one once it is framed.
    QMargins assumedFrame_;
};

extern TfMain* fMain;
