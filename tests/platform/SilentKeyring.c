/* A keyring that never answers: it owns the Secret Service's name on the
 * session bus and then never reads a message, not even a ping, as a keyring
 * daemon stuck in a prompt or a dead loop does. Prints "ready" once it owns
 * the name; runs until it is killed. */
#include <dbus/dbus.h>

#include <stdio.h>
#include <unistd.h>

int main(void)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection *bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!bus) {
        fprintf(stderr, "silent-keyring: %s\n", error.message);
        return 1;
    }
    if (dbus_bus_request_name(bus, "org.freedesktop.secrets", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error)
        != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        fprintf(stderr, "silent-keyring: the name is taken %s\n", error.message ? error.message : "");
        return 1;
    }
    puts("ready");
    fflush(stdout);
    for (;;)
        pause();
}
