#include "commanderrors.h"

#include "conversions.h"
#include "dialogs.h"

#include <QScopedValueRollback>

CommandErrors::CommandErrors(QWidget *window, Dialogs *dialogs, std::function<bool()> resetPending,
                             std::function<QString()> unreadablePanel)
    : window_(window), dialogs_(dialogs), resetPending_(std::move(resetPending)),
      unreadablePanel_(std::move(unreadablePanel))
{
}

QString CommandErrors::explained(const QString &conversionError) const
{
    const QString reason = unreadablePanel_ ? unreadablePanel_() : QString();
    return reason.isEmpty() ? conversionError : reason;
}

void CommandErrors::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const EConvertError &e) {
        report(explained(e.message()));
    }
}

void CommandErrors::report(const QString &message)
{
    // With a reset pending, the timer retries it and would meet the same
    // failure: whichever path meets it first reports it, once.
    if (resetPending_())
        lastResetError_ = message;
    const QScopedValueRollback<bool> open(boxOpen_, true);
    dialogs_->error(window_, message);
}

bool CommandErrors::tryReset(const std::function<void()> &reset)
{
    if (boxOpen_)
        return false;
    try {
        reset();
        lastResetError_.clear();
        return true;
    } catch (const EConvertError &e) {
        // Reported again only when it changes or once a reset has succeeded.
        const QString message = explained(e.message());
        if (message != lastResetError_)
            report(message);
        return false;
    }
}
