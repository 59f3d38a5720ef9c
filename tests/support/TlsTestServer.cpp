/*
 * Provides TLS fixtures for tests. TestPki runs the openssl tool to make two CAs and three leaf
 * certificates: one signed by the known CA, one by the unknown CA, and one with a non-matching
 * name. TestCollector runs an httplib SSL server on the loopback on its own thread and records
 * every request under one mutex. It answers according to a mode the test sets, and can park
 * handlers until they are released. One condition variable wakes every waiter whenever a request,
 * a hold or a release happens. SilentListener opens a listening socket that this code never
 * accepts on.
 */
#include "tests/support/TlsTestServer.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testing_support
{

namespace
{

bool runOpenssl(const QString &dir, const QStringList &args, QString *error)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    // Allows 30 seconds per run; on failure, openssl's stderr goes into the message. error is
    // written only on failure.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(args.join(' '), QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // Succeeds only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A P-256 key; -nodes leaves the key file unencrypted, so the server can load it without a
// passphrase.
const QStringList kEcKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

bool makeCa(const QString &dir, const QString &name, const QString &cn, QString *error)
{
    // Self-signed, valid for 2 days, marked as a CA that may sign certificates. The result is
    // name.key and name.pem in dir.
    return runOpenssl(dir,
                      QStringList{"req", "-x509", "-new"} + kEcKey +
                          QStringList{"-keyout", name + ".key", "-out", name + ".pem", "-days", "2",
                                      "-subj", "/CN=" + cn, "-addext",
                                      "basicConstraints=critical,CA:TRUE", "-addext",
                                      "keyUsage=critical,keyCertSign,cRLSign"},
                      error);
}

bool makeLeaf(const QString &dir, const QString &name, const QString &ca, const QString &cn,
              const QByteArray &altName, QString *error)
{
    const QString ext = name + ".ext";
    // The extension file carries the subjectAltName that clients check; the CN alone is not used
    // for the name check.
    if (!writeText(dir + '/' + ext, "subjectAltName=" + altName +
                                        "\nbasicConstraints=CA:FALSE\n"
                                        "keyUsage=critical,digitalSignature\n"
                                        "extendedKeyUsage=serverAuth\n")) {
        *error = QStringLiteral("cannot write ") + ext;
        return false;
    }
    // The CSR is made first and then signed by ca.pem and ca.key. The serial comes from the steady
    // clock, cut to 32 bits.
    return runOpenssl(dir,
                      QStringList{"req", "-new"} + kEcKey +
                          QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj",
                                      "/CN=" + cn},
                      error) &&
           runOpenssl(dir,
                      {"x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey",
                       ca + ".key", "-set_serial",
                       QString::number(
                           quint32(std::chrono::steady_clock::now().time_since_epoch().count())),
                       "-days", "2", "-extfile", ext, "-out", name + ".pem"},
                      error);
}

} // namespace

TestPki TestPki::make(const QString &dir)
{
    TestPki pki;
    QDir().mkpath(dir);
    QString error;
    // The && chain stops at the first failure, keeping its message. Each CA must be made before
    // the leaves it signs.
    const bool ok = makeCa(dir, "ca", "AutoSettings Test CA", &error) &&
                    makeCa(dir, "otherca", "Unknown Test CA", &error) &&
                    makeLeaf(dir, "server", "ca", "127.0.0.1", "IP:127.0.0.1", &error) &&
                    makeLeaf(dir, "stranger", "otherca", "127.0.0.1", "IP:127.0.0.1", &error) &&
                    makeLeaf(dir, "wrongname", "ca", "localhost", "DNS:localhost", &error);
    if (!ok) {
        // On failure only error is set and every path stays empty.
        pki.error = error;
        return pki;
    }
    const QString d = dir + '/';
    pki.caCert = d + "ca.pem";
    pki.serverCert = d + "server.pem";
    pki.serverKey = d + "server.key";
    pki.strangerCert = d + "stranger.pem";
    pki.strangerKey = d + "stranger.key";
    pki.wrongNameCert = d + "wrongname.pem";
    pki.wrongNameKey = d + "wrongname.key";
    return pki;
}

size_t ReceivedRequest::count(const std::string &name) const
{
    size_t n = 0;
    // Header names compare without regard to case, as HTTP specifies, and repeats count: two
    // Cookie headers give 2.
    for (const auto &h : headers)
        n += strcasecmp(h.first.c_str(), name.c_str()) == 0 ? 1 : 0;
    return n;
}

std::string ReceivedRequest::value(const std::string &name) const
{
    for (const auto &h : headers) {
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0)
            return h.second;
    }
    // An empty result cannot be told apart from a header that is present with an empty value.
    return std::string();
}

TestCollector::TestCollector(const QString &cert, const QString &key, int port, int maxTlsVersion)
{
    m_server = std::make_unique<httplib::SSLServer>(QFile::encodeName(cert).constData(),
                                                    QFile::encodeName(key).constData());
    // With an unloadable certificate or key, the constructor returns before binding, so no thread
    // is started.
    if (!m_server->is_valid())
        return;
    // 0 or below keeps the library's range; a value such as TLS1_2_VERSION caps the version the
    // server offers.
    if (maxTlsVersion > 0)
        SSL_CTX_set_max_proto_version(m_server->ssl_context(), maxTlsVersion);

    auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        // Handlers run on the server's worker threads, so every piece of shared state is read and
        // written under m_mutex.
        std::unique_lock<std::mutex> lock(m_mutex);
        ReceivedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.version = req.version;
        r.body = req.body;
        r.headers.assign(req.headers.begin(), req.headers.end());
        // SSL_version gives the protocol number that was negotiated; 0 is used when the request
        // has no SSL object.
        r.tlsVersion = req.ssl ? SSL_version(req.ssl) : 0;
        m_requests.push_back(std::move(r));
        m_changed.notify_all();

        // The answer is copied under the lock, so a setAnswer during a hold does not affect a
        // request already taken.
        Answer answer = m_answer;
        if (answer == Answer::Hold) {
            // releaseHeld bumps the generation, which frees every request held before the call;
            // later ones wait for the next call. For example, with generation 3 and two held, a
            // release makes it 4 and both resume.
            const unsigned generation = m_releaseGeneration;
            ++m_held;
            m_changed.notify_all();
            // The wait releases the mutex, so other handlers and the test's calls keep running
            // while this request is parked.
            m_changed.wait(lock, [&] { return m_stopping || m_releaseGeneration != generation; });
            --m_held;
            // A released request, or one freed by shutdown, is answered as Ok.
            answer = Answer::Ok;
        }
        // The cookie header is added whatever the status.
        if (!m_cookie.empty())
            res.set_header("Set-Cookie", m_cookie);
        switch (answer) {
        case Answer::ServerError:
            res.status = 500;
            res.set_content("fail", "text/plain");
            break;
        case Answer::Redirect:
            res.status = 307;
            res.set_header("Location", m_redirectTarget);
            break;
        default:
            res.status = 200;
            res.set_content("ok", "text/plain");
            break;
        }
    };
    // Any path, by POST or GET, reaches the same recording handler.
    m_server->Post(R"(/.*)", handler);
    m_server->Get(R"(/.*)", handler);

    // A positive port is bound exactly or becomes 0; otherwise any free loopback port is taken.
    m_port = port > 0 ? (m_server->bind_to_port("127.0.0.1", port) ? port : 0)
                      : m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        m_port = 0;
        return;
    }
    // The listen loop blocks, so it runs on a thread of its own.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop before the loop runs would be missed, and the loop would never end.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestCollector::~TestCollector()
{
    {
        // m_stopping is set and waiters are notified before stop and join, so no parked handler
        // stays waiting on the condition.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void TestCollector::setAnswer(Answer answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = answer;
}

void TestCollector::setRedirectTarget(const std::string &location)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_redirectTarget = location;
}

void TestCollector::setCookie(const std::string &setCookie)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cookie = setCookie;
}

void TestCollector::releaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The change is made under the lock before notifying, so a waiter cannot miss it between
        // checking and sleeping.
        ++m_releaseGeneration;
    }
    m_changed.notify_all();
}

std::vector<ReceivedRequest> TestCollector::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so the caller can read it while handlers keep appending.
    return m_requests;
}

bool TestCollector::waitForRequests(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Wakes on every notify and rechecks the count. It returns false on timeout, and true at once
    // when count is 0 or already reached.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requests.size() >= count; });
}

bool TestCollector::waitForHeld(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits on the same condition for parked requests, so a test can tell that a request is in
    // flight before it acts.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_held >= count; });
}

size_t TestCollector::heldNow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

SilentListener::SilentListener(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0)
        return;
    const int yes = 1;
    // As the collector's own sockets: connections it left behind do not block the port.
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Port 0 lets the kernel choose; getsockname then reads back the port that was actually bound.
    addr.sin_port = htons(quint16(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // With a backlog of 16, the kernel completes handshakes that it queues, so clients connect but
    // get no reply because nothing accepts.
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(m_fd, 16) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(m_fd);
        // -1 marks a failed setup, and m_port is left as it was.
        m_fd = -1;
        return;
    }
    m_port = ntohs(addr.sin_port);
}

SilentListener::~SilentListener()
{
    // Closes only a socket that was actually opened.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace testing_support
