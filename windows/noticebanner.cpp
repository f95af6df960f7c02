#include "noticebanner.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

NoticeBanner::NoticeBanner(QWidget *over) : QObject(over), over_(over) {}

void NoticeBanner::show(const QString &text)
{
    if (!label_) {
        label_ = new QLabel(over_);
        label_->setObjectName(QStringLiteral("notice"));
        label_->setTextFormat(Qt::PlainText);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignCenter);
        label_->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(20, 60, 60, 230);"
                                             " border: 1px solid #8fe3d3; border-radius: 6px; padding: 8px; }"));
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        timer_->setInterval(3000);
        connect(timer_, &QTimer::timeout, label_, &QWidget::hide);
    }
    label_->setText(text);
    label_->setAccessibleName(text);
    const int width = std::min(over_->width() - 20, label_->fontMetrics().horizontalAdvance(text) + 40);
    label_->setFixedWidth(std::max(width, 40));
    label_->adjustSize();
    label_->move((over_->width() - label_->width()) / 2, over_->height() - label_->height() - 12);
    label_->show();
    label_->raise();
    timer_->start();
}
