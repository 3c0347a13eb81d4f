// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <chrono>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace vantrel::browser {

/// Debian's Chromium, or the program named by VANTREL_CHROMIUM; empty when neither is there.
std::string chromiumExecutable();

/// A browser that failed to start, answer or keep to a deadline.
class BrowserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One page in a headless Chromium, driven over the DevTools protocol through a pair of pipes
/// (no port, no network), as a reader would use it: pointer moves and clicks, keys, scripts to
/// read the page. It keeps what the page printed to its console (errors, warnings, policy
/// violations, uncaught exceptions) and every request the page made.
class HeadlessChromium {
public:
    /// Starts the browser with a fresh profile and a window of `width` x `height` pixels.
    explicit HeadlessChromium(const std::string& executable, int width = 1280, int height = 900);
    ~HeadlessChromium();
    HeadlessChromium(const HeadlessChromium&) = delete;
    HeadlessChromium& operator=(const HeadlessChromium&) = delete;

    /// Loads `url` and waits for its load event, then until `readyExpression` (if any) is true.
    /// Forgets the console and requests of the page before.
    void open(const QString& url, const QString& readyExpression = {});
    /// The value of a script expression (promises awaited); throws on an exception.
    QJsonValue evaluate(const QString& expression);
    /// The centre of the first element matching a selector, in window pixels; throws if none.
    std::pair<double, double> centreOf(const QString& selector);

    void movePointer(double x, double y);
    void click(double x, double y);
    /// A key press and release: `key` as the DOM names it ("Tab", "Escape", "Enter").
    void pressKey(const QString& key, bool shift = false);

    /// Shows the page as for `media` ("print", "screen"); empty for the page's own.
    void emulateMedia(const QString& media);

    /// The page as a PNG image.
    QByteArray screenshot();

    /// Console messages, uncaught exceptions and browser log entries, one line each.
    const QStringList& consoleMessages() const { return m_console; }
    /// The URL of every request the page made, the page itself included.
    const QStringList& requests() const { return m_requests; }

private:
    /// Opens the page the protocol talks to.
    void attach(int width, int height);
    /// Closes the browser (killing it when it does not go), its pipes and its profile.
    void shutDown();
    QJsonObject call(const QString& method, const QJsonObject& params = {}, bool onPage = true);
    /// Reads one message, or throws at the deadline.
    QJsonObject readMessage(std::chrono::steady_clock::time_point deadline);
    void takeEvent(const QJsonObject& message);
    void waitForEvent(const QString& method, std::chrono::milliseconds timeout);
    void mouse(const QString& type, double x, double y, int clicks = 0);

    pid_t m_pid = -1;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    std::string m_profile;
    std::string m_buffer;
    int m_nextId = 1;
    QString m_session;
    QStringList m_console;
    QStringList m_requests;
    QStringList m_eventsSeen;
};

} // namespace vantrel::browser
