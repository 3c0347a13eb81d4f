// SPDX-License-Identifier: GPL-3.0-or-later
#include "headlesschromium.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vantrel::browser {

namespace {

using Clock = std::chrono::steady_clock;
// Drives one headless Chromium page over the DevTools protocol, carried on two pipes rather than a
// port. The constructor makes a temporary profile folder and forks the browser with the pipes on
// descriptors 3 and 4; attach then creates a page target, attaches to it and enables the domains
// whose events are recorded. Every command goes through call, which writes one NUL-terminated JSON
// message and reads messages until the reply with its id arrives, handing every other message to
// takeEvent. open, evaluate and the input methods build on call, and shutDown checks each resource
// before releasing it, so it also runs when the constructor fails part way.
constexpr std::chrono::seconds CallTimeout{20};

// mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the edited pattern is
// the folder's path.
std::string makeProfileFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-chromium-XXXXXX");
    if (!mkdtemp(pattern.data()))
        throw BrowserError("Cannot make a profile folder for the browser.");
    return pattern;
}

bool isExecutable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

// Joins a console call's arguments with spaces, using primitive values as they are and objects by
// their description; console.log("n", 3) gives "n 3".
QString textOfArguments(const QJsonArray& args)
{
    QStringList parts;
    for (const auto& a : args) {
        const QJsonObject o = a.toObject();
        if (o.contains(QLatin1String("value")))
            parts << o.value(QLatin1String("value")).toVariant().toString();
        else
            parts << o.value(QLatin1String("description")).toString();
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// The environment variable wins only when it names an executable file; otherwise the two fixed
// paths are tried in order, and the caller must check for the empty result.
std::string chromiumExecutable()
{
    if (const char* chosen = std::getenv("VANTREL_CHROMIUM"); chosen && isExecutable(chosen))
        return chosen;
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (isExecutable(path))
            return path;
    return {};
}

HeadlessChromium::HeadlessChromium(const std::string& executable, int width, int height)
    : m_profile(makeProfileFolder())
{
    // A browser that died must be an error to report, not a signal that ends the caller.
    std::signal(SIGPIPE, SIG_IGN);
    int commands[2] = {-1, -1};
    int answers[2] = {-1, -1};
    // If the first pipe2 fails the second is never tried and its entries stay -1, which the loop
    // skips; shutDown then only removes the profile folder, since no descriptor or pid is set yet.
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
        for (const int fd : {commands[0], commands[1], answers[0], answers[1]})
            if (fd >= 0)
                close(fd);
        shutDown();
        throw BrowserError("Cannot make the pipes to the browser.");
    }
    const std::string size =
        "--window-size=" + std::to_string(width) + "," + std::to_string(height);
    const std::string profile = "--user-data-dir=" + m_profile;
    // The browser's own connections (updates, sync, safe browsing) stay off: the machine has no
    // network, and a test must see only the page's requests.
    std::vector<std::string> args = {executable,
                                     "--headless",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--no-default-browser-check",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--disable-extensions",
                                     "--disable-dev-shm-usage",
                                     "--hide-scrollbars",
                                     "--mute-audio",
                                     "--remote-debugging-pipe",
                                     size,
                                     profile,
                                     "about:blank"};
    // The pointers point into the strings of args, which must stay alive until execv; execv needs
    // the trailing null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid < 0) {
        // shutDown here removes the profile folder made before the fork.
        for (const int fd : {commands[0], commands[1], answers[0], answers[1]})
            close(fd);
        shutDown();
        throw BrowserError("Cannot start the browser.");
    }
    if (m_pid == 0) {
        // Its own process group, so that its helpers go with it.
        setpgid(0, 0);
        // Only calls that are safe after a fork from here on. The protocol runs over
        // descriptors 3 (to the browser) and 4 (from it); the ends are moved out of the way
        // first, in case either already is 3 or 4.
        const int in = fcntl(commands[0], F_DUPFD, 10);
        const int out = fcntl(answers[1], F_DUPFD, 10);
        const int devNull = ::open("/dev/null", O_RDWR);
        // Exit code 126 marks a failed setup in the child and 127 a failed execv; the parent
        // learns of either only when its first read in attach reaches end of file.
        if (in < 0 || out < 0 || devNull < 0 || dup2(in, 3) < 0 || dup2(out, 4) < 0 ||
            dup2(devNull, 0) < 0 || dup2(devNull, 1) < 0 || dup2(devNull, 2) < 0)
            _exit(126);
        close(in);
        close(out);
        close(devNull);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent keeps only its own ends, so that once the browser exits no writer remains and
    // reads report end of file rather than blocking.
    close(commands[0]);
    close(answers[1]);
    m_toBrowser = commands[1];
    m_fromBrowser = answers[0];
    // The destructor does not run when a constructor throws, so the browser and profile are
    // released here before the exception goes on.
    try {
        attach(width, height);
    } catch (...) {
        shutDown();
        throw;
    }
}

void HeadlessChromium::attach(int width, int height)
{

    // These two are browser-level commands, so they carry no session id; flatten makes the page's
    // messages arrive on the same pipe tagged with the sessionId kept in m_session.
    const QString target = call(QStringLiteral("Target.createTarget"),
                                {{QStringLiteral("url"), QStringLiteral("about:blank")}}, false)
                               .value(QLatin1String("targetId"))
                               .toString();
    m_session =
        call(QStringLiteral("Target.attachToTarget"),
             {{QStringLiteral("targetId"), target}, {QStringLiteral("flatten"), true}}, false)
            .value(QLatin1String("sessionId"))
            .toString();
    // Enabling these domains is what makes console calls, log entries, requests and the load event
    // arrive for takeEvent.
    for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable"})
        call(QString::fromLatin1(domain));
    // A scale factor of 1 keeps CSS pixels equal to screen pixels, so coordinates from centreOf
    // match the screenshot.
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
         {{QStringLiteral("width"), width},
          {QStringLiteral("height"), height},
          {QStringLiteral("deviceScaleFactor"), 1},
          {QStringLiteral("mobile"), false}});
}

HeadlessChromium::~HeadlessChromium()
{
    shutDown();
}

void HeadlessChromium::shutDown()
{
    // Browser.close is sent while both pipes are still open so its reply can be read; any failure
    // is ignored because the browser may already be gone, though the call can wait up to
    // CallTimeout.
    if (m_toBrowser >= 0) {
        try {
            call(QStringLiteral("Browser.close"), {}, false);
        } catch (const std::exception&) {
        }
        close(m_toBrowser);
        m_toBrowser = -1;
    }
    if (m_fromBrowser >= 0) {
        close(m_fromBrowser);
        m_fromBrowser = -1;
    }
    if (m_pid > 0) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        // Polls every 20 ms for up to five seconds, then kills the process group and the process
        // and waits without a timeout to reap it.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(-m_pid, SIGKILL);
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Helpers of the browser that outlived it.
        kill(-m_pid, SIGKILL);
        m_pid = -1;
    }
    // The error_code overload keeps remove_all from throwing, since this also runs in the
    // destructor.
    std::error_code ignored;
    if (!m_profile.empty())
        std::filesystem::remove_all(m_profile, ignored);
    m_profile.clear();
}

QJsonObject HeadlessChromium::readMessage(Clock::time_point deadline)
{
    for (;;) {
        // Messages are separated by NUL bytes, and m_buffer keeps what follows the first one: a
        // read bringing {a}\0{b returns {a} and leaves {b for the next call. Text that is not a
        // JSON object gives an empty object.
        if (const auto end = m_buffer.find('\0'); end != std::string::npos) {
            const QByteArray text = QByteArray::fromStdString(m_buffer.substr(0, end));
            m_buffer.erase(0, end + 1);
            return QJsonDocument::fromJson(text).object();
        }
        // Remaining time is recomputed on each pass, and a poll that returns no data loops back
        // here, so this check is the only way out of a silent wait; less than a millisecond left
        // rounds to 0 and throws.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw BrowserError("The browser did not answer in time.");
        pollfd fd{m_fromBrowser, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char chunk[65536];
        const ssize_t got = read(m_fromBrowser, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes is end of file: the browser has exited or closed its pipe.
        if (got <= 0)
            throw BrowserError("The browser closed its end of the protocol.");
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

void HeadlessChromium::takeEvent(const QJsonObject& message)
{
    const QString method = message.value(QLatin1String("method")).toString();
    const QJsonObject params = message.value(QLatin1String("params")).toObject();
    // Every method name is kept, replies included under an empty name, so waitForEvent can find
    // events that arrived during earlier calls.
    m_eventsSeen << method;
    if (method == QLatin1String("Runtime.consoleAPICalled")) {
        m_console << params.value(QLatin1String("type")).toString() + QStringLiteral(": ") +
                         textOfArguments(params.value(QLatin1String("args")).toArray());
    } else if (method == QLatin1String("Runtime.exceptionThrown")) {
        const QJsonObject details = params.value(QLatin1String("exceptionDetails")).toObject();
        m_console << QStringLiteral("exception: ") +
                         details.value(QLatin1String("text")).toString() + QLatin1Char(' ') +
                         details.value(QLatin1String("exception"))
                             .toObject()
                             .value(QLatin1String("description"))
                             .toString();
    } else if (method == QLatin1String("Log.entryAdded")) {
        const QJsonObject entry = params.value(QLatin1String("entry")).toObject();
        m_console << entry.value(QLatin1String("level")).toString() + QStringLiteral(": ") +
                         entry.value(QLatin1String("text")).toString();
    } else if (method == QLatin1String("Network.requestWillBeSent")) {
        m_requests << params.value(QLatin1String("request"))
                          .toObject()
                          .value(QLatin1String("url"))
                          .toString();
    }
}

QJsonObject HeadlessChromium::call(const QString& method, const QJsonObject& params, bool onPage)
{
    // Ids increase from 1 per object, so each reply is matched to exactly one command.
    const int id = m_nextId++;
    QJsonObject message{{QStringLiteral("id"), id},
                        {QStringLiteral("method"), method},
                        {QStringLiteral("params"), params}};
    if (onPage)
        message.insert(QStringLiteral("sessionId"), m_session);
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    // Writes may be partial, so the loop resends the rest; with SIGPIPE ignored, a closed pipe
    // shows up as a failed write and an exception.
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = write(m_toBrowser, bytes.constData() + sent,
                                static_cast<std::size_t>(bytes.size() - sent));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw BrowserError("Cannot send " + method.toStdString() + " to the browser.");
        sent += n;
    }
    const auto deadline = Clock::now() + CallTimeout;
    for (;;) {
        const QJsonObject answer = readMessage(deadline);
        // A message without this id, whether an event or a reply without an id, is recorded and
        // the wait goes on, so events arriving during a call are not lost.
        if (answer.value(QLatin1String("id")).toInt(-1) != id) {
            takeEvent(answer);
            continue;
        }
        if (answer.contains(QLatin1String("error")))
            throw BrowserError(method.toStdString() + " failed: " +
                               QJsonDocument(answer.value(QLatin1String("error")).toObject())
                                   .toJson(QJsonDocument::Compact)
                                   .toStdString());
        return answer.value(QLatin1String("result")).toObject();
    }
}

void HeadlessChromium::waitForEvent(const QString& method, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    // Events already taken during earlier calls count, so this returns at once if the event came
    // in before the wait began.
    while (!m_eventsSeen.contains(method))
        takeEvent(readMessage(deadline));
}

void HeadlessChromium::open(const QString& url, const QString& readyExpression)
{
    // Cleared before navigating, so a load event, messages or requests from the previous page
    // cannot satisfy the waits below or appear in the results.
    m_console.clear();
    m_requests.clear();
    m_eventsSeen.clear();
    const QJsonObject navigated =
        call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
    if (const QString error = navigated.value(QLatin1String("errorText")).toString();
        !error.isEmpty())
        throw BrowserError("The browser cannot open " + url.toStdString() + ": " +
                           error.toStdString());
    waitForEvent(QStringLiteral("Page.loadEventFired"), CallTimeout);
    if (readyExpression.isEmpty())
        return;
    const auto deadline = Clock::now() + CallTimeout;
    // Polls every 10 ms; QJsonValue::toBool gives false for anything but a boolean, so an
    // expression yielding 1 would never count as ready. Each evaluate may itself take up to
    // CallTimeout, so the total wait can exceed it.
    while (!evaluate(readyExpression).toBool()) {
        if (Clock::now() > deadline)
            throw BrowserError("The page did not become ready: " + readyExpression.toStdString());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

QJsonValue HeadlessChromium::evaluate(const QString& expression)
{
    // returnByValue brings the result back as JSON and awaitPromise waits for a returned promise;
    // an expression yielding undefined has no value, giving an undefined QJsonValue.
    const QJsonObject result =
        call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                  {QStringLiteral("returnByValue"), true},
                                                  {QStringLiteral("awaitPromise"), true}});
    if (result.contains(QLatin1String("exceptionDetails")))
        throw BrowserError("The script failed: " + expression.toStdString() + ": " +
                           QJsonDocument(result.value(QLatin1String("exceptionDetails")).toObject())
                               .toJson(QJsonDocument::Compact)
                               .toStdString());
    return result.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
}

std::pair<double, double> HeadlessChromium::centreOf(const QString& selector)
{
    // The selector becomes a JavaScript string literal by encoding it as a one-element JSON array
    // and cutting off the brackets: a"b becomes ["a\"b"] and then "a\"b". Scrolling the element to
    // the centre first keeps the returned point inside the viewport.
    const QJsonValue v = evaluate(
        QStringLiteral("(() => { const n = document.querySelector(%1); if (!n) return null;"
                       " n.scrollIntoView({block: 'center', inline: 'center'});"
                       " const r = n.getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{selector})
                                       .toJson(QJsonDocument::Compact)
                                       .chopped(1)
                                       .mid(1))));
    // The script returns null when nothing matches, which arrives as a JSON null rather than an
    // array.
    if (!v.isArray())
        throw BrowserError("Nothing on the page matches " + selector.toStdString());
    return {v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble()};
}

void HeadlessChromium::mouse(const QString& type, double x, double y, int clicks)
{
    QJsonObject params{
        {QStringLiteral("type"), type}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
    // Pointer moves pass 0 clicks and so carry no button; presses and releases name the left
    // button with a click count.
    if (clicks > 0) {
        params.insert(QStringLiteral("button"), QStringLiteral("left"));
        params.insert(QStringLiteral("clickCount"), clicks);
    }
    call(QStringLiteral("Input.dispatchMouseEvent"), params);
}

void HeadlessChromium::movePointer(double x, double y)
{
    mouse(QStringLiteral("mouseMoved"), x, y);
}

void HeadlessChromium::click(double x, double y)
{
    movePointer(x, y);
    mouse(QStringLiteral("mousePressed"), x, y, 1);
    mouse(QStringLiteral("mouseReleased"), x, y, 1);
}

void HeadlessChromium::pressKey(const QString& key, bool shift)
{
    // Virtual key codes are known only for these four keys; any other key is sent with code 0.
    static const QHash<QString, int> codes{{QStringLiteral("Tab"), 9},
                                           {QStringLiteral("Enter"), 13},
                                           {QStringLiteral("Escape"), 27},
                                           {QStringLiteral(" "), 32}};
    const int code = codes.value(key, 0);
    // 8 is the protocol's Shift modifier flag; the DOM code for a space is "Space", while the
    // other keys use their key name as the code.
    QJsonObject params{
        {QStringLiteral("key"), key},
        {QStringLiteral("code"), key == QLatin1String(" ") ? QStringLiteral("Space") : key},
        {QStringLiteral("windowsVirtualKeyCode"), code},
        {QStringLiteral("modifiers"), shift ? 8 : 0}};
    if (key == QLatin1String("Enter"))
        params.insert(QStringLiteral("text"), QStringLiteral("\r"));
    else if (key == QLatin1String(" "))
        params.insert(QStringLiteral("text"), key);
    // Keys that type a character (Enter as a carriage return, and space) are sent as keyDown with
    // text, others as rawKeyDown; the release reuses the same fields without text.
    params.insert(QStringLiteral("type"), params.contains(QLatin1String("text"))
                                              ? QStringLiteral("keyDown")
                                              : QStringLiteral("rawKeyDown"));
    call(QStringLiteral("Input.dispatchKeyEvent"), params);
    params.insert(QStringLiteral("type"), QStringLiteral("keyUp"));
    params.remove(QStringLiteral("text"));
    call(QStringLiteral("Input.dispatchKeyEvent"), params);
}

void HeadlessChromium::emulateMedia(const QString& media)
{
    call(QStringLiteral("Emulation.setEmulatedMedia"), {{QStringLiteral("media"), media}});
}

QByteArray HeadlessChromium::screenshot()
{
    const QJsonObject result =
        call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), "png"}});
    // The image arrives base64-encoded in data; a missing field decodes to an empty array, which
    // the caller can check.
    return QByteArray::fromBase64(result.value(QLatin1String("data")).toString().toLatin1());
}

} // namespace vantrel::browser
