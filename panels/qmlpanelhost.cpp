#include "qmlpanelhost.h"

#include "panelaccessibility.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

// Panel commands being handled, all hosts together: while one runs, panel
// code is on the stack, and no view may be freed.
int commandsInProgress = 0;
// Hosts whose release waits for the last command to end.
QList<QPointer<QmlPanelHost>> waitingForRelease;

// The first error the engine reported, as a pupil-readable line.
QString firstError(const QList<QQmlError> &errors)
{
    if (errors.isEmpty())
        return QStringLiteral("erreur inconnue");
    const QQmlError &e = errors.first();
    if (e.line() > 0)
        return QStringLiteral("ligne %1 : %2").arg(e.line()).arg(e.description());
    return e.description();
}

// Index of the root's property `name`, -1 when the document does not declare it.
int propertyIndex(const QObject *root, const QString &name)
{
    if (!root || name.isEmpty())
        return -1;
    return root->metaObject()->indexOfProperty(name.toUtf8().constData());
}

} // namespace

void useSoftwarePanelRenderer()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QmlPanelHost::QmlPanelHost(QWidget *parent)
    : Panel(parent)
{
    area_ = new QWidget(parent);
    // Filled with the quadrant's colour, so that a message in the panel's
    // place is not written over the quadrant's own caption.
    area_->setAutoFillBackground(true);
    stack_ = new QStackedLayout(area_);
    stack_->setContentsMargins(0, 0, 0, 0);

    message_ = new QLabel(area_);
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setMargin(16);
    // The quadrants behind the panels are dark (black, teal, olive).
    message_->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; font-size: 11pt; }"));
    stack_->addWidget(message_);
}

QmlPanelHost::~QmlPanelHost()
{
    retireView();
    delete area_.data();
}

QWidget *QmlPanelHost::widget() const
{
    return area_.data();
}

void QmlPanelHost::Movie(const QString &path)
{
    path_ = path;
    retireView();
    if (!area_)
        return;

    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        showError(QStringLiteral("Panneau introuvable : %1").arg(shown));
        return;
    }

    // A new view brings a new engine, so nothing of the previous document
    // (cached components, values typed in) survives a reload.
    auto *view = new QQuickWidget(area_);
    view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    view->setFocusPolicy(Qt::StrongFocus);
    view->installEventFilter(this);
    pluginGuard_.clear();
    view->engine()->addUrlInterceptor(&pluginGuard_);
    view->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));

    if (view->status() == QQuickWidget::Error || !view->rootObject() || !pluginGuard_.refused().isEmpty()) {
        const QString reason = !pluginGuard_.refused().isEmpty()
            ? QStringLiteral("un panneau ne peut pas charger de bibliothèque native (%1)")
                  .arg(QDir::toNativeSeparators(pluginGuard_.refused().constFirst()))
            : view->status() == QQuickWidget::Error
            ? firstError(view->errors())
            : QStringLiteral("la racine du document n'est pas un élément graphique (Item)");
        delete view;
        showError(QStringLiteral("Le panneau %1 contient une erreur : %2").arg(shown, reason));
        return;
    }

    view_ = view;
    linkToAccessibleTree(*view);
    QObject *root = view->rootObject();
    const QMetaObject *meta = root->metaObject();
    const int signal = meta->indexOfSignal("fsCommand(QString,QString)");
    if (signal >= 0) {
        const int slot = staticMetaObject.indexOfSlot("relayCommand(QString,QString)");
        connect(root, meta->method(signal), this, staticMetaObject.method(slot));
    }

    error_.clear();
    message_->clear();
    stack_->addWidget(view);
    stack_->setCurrentWidget(view);
}

void QmlPanelHost::Play()
{
    QObject *root = rootObject();
    if (root && root->metaObject()->indexOfMethod("play()") >= 0)
        QMetaObject::invokeMethod(root, "play");
}

void QmlPanelHost::Announce()
{
    QObject *root = rootObject();
    if (root && root->metaObject()->indexOfMethod("announce()") >= 0)
        QMetaObject::invokeMethod(root, "announce");
}

void QmlPanelHost::SetFocus()
{
    if (view_)
        view_->setFocus(Qt::OtherFocusReason);
    else if (area_)
        area_->setFocus(Qt::OtherFocusReason);
}

QString QmlPanelHost::GetVariable(const QString &name) const
{
    const QObject *root = rootObject();
    const int index = propertyIndex(root, name);
    if (index < 0)
        return QString();
    return root->metaObject()->property(index).read(root).toString();
}

bool QmlPanelHost::HasVariable(const QString &name) const
{
    return propertyIndex(rootObject(), name) >= 0;
}

void QmlPanelHost::SetVariable(const QString &name, const QString &text)
{
    QObject *root = rootObject();
    const int index = propertyIndex(root, name);
    if (index < 0)
        return;
    const QMetaProperty property = root->metaObject()->property(index);
    if (property.isWritable())
        property.write(root, text);
}

QString QmlPanelHost::errorText() const
{
    return view_ ? QString() : error_;
}

QQuickWidget *QmlPanelHost::quickWidget() const
{
    return view_.data();
}

QObject *QmlPanelHost::rootObject() const
{
    return view_ ? view_->rootObject() : nullptr;
}

bool QmlPanelHost::eventFilter(QObject *watched, QEvent *event)
{
    // The view announces its own focus, an unnamed filler; the item focused
    // inside it (a field, a line of results) already had the focus and
    // announces nothing. Once the view's own event has gone, say the item's.
    if (event->type() == QEvent::FocusIn && watched == view_) {
        QTimer::singleShot(0, this, [this] {
            if (!view_ || !view_->hasFocus())
                return;
            QQuickItem *item = view_->quickWindow()->activeFocusItem();
            if (item && item != view_->quickWindow()->contentItem()) {
                QAccessibleEvent focus(item, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    }
    return Panel::eventFilter(watched, event);
}

void QmlPanelHost::relayCommand(const QString &command, const QString &args)
{
    ++commandsInProgress;
    const auto done = qScopeGuard([] {
        if (--commandsInProgress > 0 || waitingForRelease.isEmpty())
            return;
        // The panel's own code is still on the stack above this slot: free
        // its views once the event loop has the hand again (a timer, which
        // nested loops run too, unlike a deferred deletion).
        QTimer::singleShot(0, [] {
            for (const QPointer<QmlPanelHost> &host : std::exchange(waitingForRelease, {}))
                if (host)
                    host->releaseRetiredViews();
        });
    });
    emit fsCommand(command, args);
}

int QmlPanelHost::commandsRunning()
{
    return commandsInProgress;
}

void QmlPanelHost::showError(const QString &message)
{
    error_ = message;
    if (!message_ || !stack_)
        return;
    // Long paths may wrap after their separators (zero-width spaces).
    QString shown = message;
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B")).replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    message_->setText(shown);
    stack_->setCurrentWidget(message_);
}

void QmlPanelHost::retireView()
{
    if (!view_)
        return;
    QQuickWidget *old = view_.data();
    view_ = nullptr;
    if (QObject *root = old->rootObject())
        disconnect(root, nullptr, this, nullptr);
    if (stack_)
        stack_->removeWidget(old);
    old->hide();
    // The old document may be the one whose command led here (its handler is
    // still on the stack), so it cannot be deleted now.
    retired_.append(old);
}

void QmlPanelHost::releaseRetiredViews()
{
    if (commandsInProgress > 0) {
        if (!waitingForRelease.contains(this))
            waitingForRelease.append(this);
        return;
    }
    const QList<QPointer<QQuickWidget>> views = std::exchange(retired_, {});
    for (const QPointer<QQuickWidget> &view : views)
        delete view.data();
}
