#pragma once
// The application's title (names the open system's file): the tool hint of the notification
// icon and its stand-in window show it. It is kept here, not given to the window system as the
// application's display name, which would append it to every window's own caption.
class QString;

namespace velix::ui {

void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

}  // namespace velix::ui
