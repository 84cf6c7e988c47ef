/*
 * Draws a frameless 80 by 79 button from up to three pictures. Enter and leave events set the
 * hover flag and repaint, and each paint picks a picture from the pressed and hover state.
 */
#include "picture_button.h"

#include <QPainter>

namespace kelvork::shell {

PictureButton::PictureButton(const QString& name, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setFixedSize(80, 79);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::setPicture(int state, const QPixmap& picture)
{
    // States outside 1 to 3 are ignored but still trigger a repaint.
    if (state >= 1 && state <= 3)
        pictures_[state - 1] = picture;
    update();
}

QPixmap PictureButton::picture(int state) const
{
    return state >= 1 && state <= 3 ? pictures_[state - 1] : QPixmap();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    // Pressed wins over hot, so a button held down under the cursor shows picture 3.
    const int state = isDown() ? 3 : (hot_ ? 2 : 1);
    // A missing hot or pressed picture falls back to the normal one. With no normal picture
    // either, nothing is painted.
    QPixmap pm = pictures_[state - 1].isNull() ? pictures_[0] : pictures_[state - 1];
    if (pm.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), pm);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event)
{
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kelvork::shell
