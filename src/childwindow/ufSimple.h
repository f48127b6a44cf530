#pragma once

#include "application/Creatable.h"

#include <QMdiSubWindow>
#include <QRect>
#include <QSize>
#include <QString>

class QCloseEvent;
class QFocusEvent;
class QMdiArea;

// The common base of the child windows. A child window lives inside the main window's client
// area for the whole run: it is created visible and minimized, its normal position is centred in
// the client area, and closing it only minimizes it, so that it keeps its data to the end.
//
// Its handler keeps its name on purpose, and the child windows reach each other only through
// their globals (fUnit, fBattle): keep both. The handler's Sender is unused.
class TfSimple : public QMdiSubWindow, public application::Creatable {
    Q_OBJECT
public:
    // What closing a child window does: a child window stays in the client area for the whole
    // run, and the application owns it until the end, so it is never hidden or freed.
    enum class CloseAction { None, Minimize };

    ~TfSimple() override;

    // The last act of creation: the window becomes visible, minimized, and runs its show handler.
    void afterConstruction() override;

    // The window's content area, where descendants put their controls.
    QWidget* client() const { return widget(); }
    // Where the window holds nothing focused of its own (just activated, its frame focused), its
    // first control in the tab order takes the keyboard, as a multiple-document child activates
    // its first control: keys sent to the frame would go nowhere.
    void focusFirstControl();

    // Where child windows are made: the main window's multiple-document area, which it hands
    // over as it is made, with the size its client area is designed with. Child windows are
    // made only after it.
    static void setDocumentArea(QMdiArea* area, QSize designedSize);

protected:
    // Made inside the document area.
    TfSimple(const QString& caption, QSize clientSize);

    // The show handler. It runs once, as the window becomes visible at the end of its creation;
    // restoring or raising it later runs nothing. (Qt sends minimized children show events while
    // they are invisible and more on every restore, so this is not bound to showEvent.)
    virtual void onShow() {}

    // Frees the controls while the descendant's tables still exist: the controls may be bound to
    // them. Descendants call it first thing in their destructors.
    void destroyControls();

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void FormClose(QObject* Sender, CloseAction& Action);

    void removeStayOnTop();
    void bindCloseKeys();
    QRect centredGeometry() const;

    QSize clientSize_;
};
