# Sourced inside a private D-Bus session by the tests that look at the
# viewer through the accessibility bus.
#
#   koma_enable_accessibility_bus
#
# starts the session's accessibility bus now, so that its own start is not
# counted in the waits for the program, and enables it, as on a desktop
# where assistive technology runs.
koma_enable_accessibility_bus() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null
}
