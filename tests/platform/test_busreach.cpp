// Whether the game may reach a screen reader over D-Bus, from what the environment names; where it
// cannot, it starts without a session bus rather than have D-Bus launch an empty one.
#include "platform/busreach.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ReachCase {
    const char* name;
    std::optional<QByteArray> address; // DBUS_SESSION_BUS_ADDRESS, unset when empty
    bool runtimeDir;                   // XDG_RUNTIME_DIR names a folder
    bool userBus;                      // ... which holds the user's bus
    bool atSpiBus;                     // the X display advertises an accessibility bus
    bool reachable;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

// Puts an environment variable back as it was.
class KeptVariable {
  public:
    explicit KeptVariable(const char* name)
        : name_(name), was_(qgetenv(name)), set_(qEnvironmentVariableIsSet(name)) {}
    ~KeptVariable() {
        if (set_)
            qputenv(name_, was_);
        else
            qunsetenv(name_);
    }
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

  private:
    const char* name_;
    QByteArray was_;
    bool set_;
};

class BusReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(BusReach, FromTheEnvironmentAndTheDisplay) {
    const ReachCase& c = GetParam();
    KeptVariable address("DBUS_SESSION_BUS_ADDRESS");
    KeptVariable runtime("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (c.address)
        qputenv("DBUS_SESSION_BUS_ADDRESS", *c.address);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.runtimeDir)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    if (c.userBus) {
        QFile bus(dir.filePath(QStringLiteral("bus")));
        ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(kalvo::ReaderMayBeReachable(c.atSpiBus), c.reachable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusReach,
    ::testing::Values(
        ReachCase{"desktop_bus_named", QByteArray("unix:path=/run/user/1000/bus"), true, true, false, true},
        ReachCase{"bus_named_nothing_else", QByteArray("unix:abstract=/tmp/x"), false, false, false, true},
        ReachCase{"user_bus_in_runtime_dir", std::nullopt, true, true, false, true},
        ReachCase{"empty_address_counts_as_none", QByteArray(""), true, true, false, true},
        ReachCase{"runtime_dir_without_bus", std::nullopt, true, false, false, false},
        ReachCase{"bare_x_server", std::nullopt, false, false, false, false},
        ReachCase{"reader_bus_on_the_display", std::nullopt, false, false, true, true}),
    [](const ::testing::TestParamInfo<ReachCase>& p) { return std::string(p.param.name); });

} // namespace
