/*
 * Tests PORT_HttpGet against real servers on the loopback address, run by threads of the test
 * process. Pki makes a certificate authority and a server certificate, and the suite's set-up
 * names the authority's file in SSL_CERT_FILE, where the client looks for it. One TLS server
 * chooses its answer by the request path; a plain one stands by as the target of a redirect that
 * must not be followed. Both servers are shared by the whole suite, while each test has its own
 * folder, target file and error buffer.
 */
#include "net/http_get.h"

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "testsupport/temp_folder.h"

namespace {

// ---- A test CA and a server certificate for 127.0.0.1, made here ----

X509 *MakeCert(EVP_PKEY *key, EVP_PKEY *issuerKey, X509 *issuer, const char *cn, bool ca) {
  // Without an issuer the certificate names itself as issuer, which makes it a self-signed root.
  // The caller owns the result.
  X509 *x = X509_new();
  // The stored number is one less than the version: 2 means X.509 v3, which extensions require.
  X509_set_version(x, 2);
  // Both certificates come from the same issuer, so their serial numbers have to differ.
  ASN1_INTEGER_set(X509_get_serialNumber(x), ca ? 1 : 2);
  // Valid from an hour ago until a day from now, both in seconds relative to the current time.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400);
  X509_set_pubkey(x, key);
  X509_NAME *name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char *)cn, -1, -1, 0);
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The extensions below read from this context: "hash" is computed from the subject's public key,
  // which must be set by now, and "keyid" is taken from the issuer's key identifier.
  X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
  auto add = [&](int nid, const char *value) {
    X509_EXTENSION *e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_add_ext(x, e, -1);
    X509_EXTENSION_free(e);
  };
  if (ca) {
    add(NID_basic_constraints, "critical,CA:TRUE");
    add(NID_key_usage, "critical,keyCertSign,cRLSign");
    add(NID_subject_key_identifier, "hash");
  } else {
    add(NID_basic_constraints, "CA:FALSE");
    add(NID_subject_alt_name, "IP:127.0.0.1");
    add(NID_ext_key_usage, "serverAuth");
    add(NID_authority_key_identifier, "keyid");
  }
  // The signature covers all fields and extensions, so signing comes last.
  X509_sign(x, issuerKey, EVP_sha256());
  return x;
}

// Keys and certificates for the whole suite. Members are built in the order they are declared, and
// that order matters: the keys come before the certificates, and the authority before the server
// certificate that it signs.
struct Pki {
  EVP_PKEY *caKey = EVP_EC_gen("P-256"), *serverKey = EVP_EC_gen("P-256");
  X509 *ca = MakeCert(caKey, caKey, nullptr, "qzport test CA", true);
  X509 *server = MakeCert(serverKey, caKey, ca, "127.0.0.1", false);
  TempFolder dir{"qzport-ca"};
  std::string caFile = dir / "ca.pem";
  // Only the authority's certificate is written out; the private keys stay in memory.
  Pki() {
    FILE *f = std::fopen(caFile.c_str(), "w");
    PEM_write_X509(f, ca);
    std::fclose(f);
  }
  ~Pki() {
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
  }
};

// ---- A small server on 127.0.0.1, TLS or plain ----

struct Request {
  // The line comes without its line break; headers starts with that same line and ends before the
  // blank one.
  std::string line, headers;
};

// Writes the answer for one request through `send` (false once the client
// has gone).
using Handler = std::function<void(const Request &, const std::function<bool(const std::string &)> &send)>;

// Accepts on one thread and serves each connection on a thread of its own, so a slow answer does
// not hold up the others. A null tls gives a plain server; the context is borrowed and must
// outlive the object.
class Server {
public:
  Server(Handler handler, SSL_CTX *tls) : handler_(std::move(handler)), tls_(tls) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays 0, so the system picks a free one, and getsockname reads it back.
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, (sockaddr *)&a, sizeof a);
    socklen_t len = sizeof a;
    getsockname(listen_, (sockaddr *)&a, &len);
    port_ = ntohs(a.sin_port);
    // Listening starts before the constructor returns, so a client can connect at once, even if
    // the accept thread has yet to run.
    listen(listen_, 16);
    thread_ = std::thread([this] { Run(); });
  }
  ~Server() {
    // The accept thread is joined first: after that no new entry can appear in clients_, and the
    // loop over it has a fixed end.
    stop_ = true;
    thread_.join();
    for (std::thread &t : clients_) t.join();
    close(listen_);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }
  std::vector<Request> requests() {
    // The copy is made under the lock because serving threads may be adding requests meanwhile.
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

private:
  void Run() {
    while (!stop_) {
      pollfd p = {listen_, POLLIN, 0};
      // The wait is cut into 50 ms steps so that the loop notices stop_ soon and the destructor
      // isn't held up.
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      // Counted on accept, before any request is read, so even a connection that sends nothing
      // shows up.
      connections_++;
      clients_.emplace_back([this, fd] { Serve(fd); });
    }
  }
  void Serve(int fd) {
    // A client that goes silent frees its thread after 20 s; otherwise the join in the destructor
    // could wait without end.
    timeval tv = {20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL *ssl = nullptr;
    if (tls_) {
      ssl = SSL_new(tls_);
      SSL_set_fd(ssl, fd);
      // A client that rejects the certificate ends up here, and no request is recorded for it.
      if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        close(fd);
        return;
      }
    }
    auto recv = [&](char *b, int n) { return ssl ? SSL_read(ssl, b, n) : (int)read(fd, b, (size_t)n); };
    auto send = [&](const std::string &s) {
      size_t off = 0;
      // One write may take only part of the data, so the loop continues from where it stopped.
      // MSG_NOSIGNAL covers the plain socket; SSL_write has no such flag, which is why the suite
      // ignores SIGPIPE.
      while (off < s.size()) {
        int w = ssl ? SSL_write(ssl, s.data() + off, (int)(s.size() - off))
                    : (int)::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
        if (w <= 0) return false;
        off += (size_t)w;
      }
      return true;
    };
    std::string in;
    char b[4096];
    // The request may arrive in several pieces; the blank line ends it, as a GET has no body to
    // wait for.
    while (in.find("\r\n\r\n") == std::string::npos) {
      int n = recv(b, sizeof b);
      if (n <= 0) break;
      in.append(b, (size_t)n);
    }
    if (in.find("\r\n\r\n") != std::string::npos) {
      Request r;
      r.line = in.substr(0, in.find("\r\n"));
      r.headers = in.substr(0, in.find("\r\n\r\n"));
      {
        // The lock ends with this block, before the handler runs, since a slow handler may take
        // seconds.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(r);
      }
      handler_(r, send);
    }
    if (ssl) {
      SSL_shutdown(ssl);
      SSL_free(ssl);
    }
    close(fd);
  }

  Handler handler_;
  SSL_CTX *tls_;
  int listen_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
  std::vector<std::thread> clients_;
  std::mutex mutex_;
  std::vector<Request> requests_;
};

// Whatever is passed as extra must be complete header lines, each with its own line break, because
// the blank line follows directly.
std::string Answer(int status, const std::string &body, const std::string &extra = "") {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// Sends a body of `size` bytes in 64 KiB pieces.
bool SendBody(const std::function<bool(const std::string &)> &send, size_t size) {
  // 10485760 bytes go out as 160 full pieces; 10485761 bytes need a further piece of one byte.
  std::string chunk(65536, 'z');
  if (!send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\nConnection: close\r\n\r\n"))
    return false;
  for (size_t sent = 0; sent < size;) {
    size_t n = std::min(chunk.size(), size - sent);
    if (!send(chunk.substr(0, n))) return false;
    sent += n;
  }
  return true;
}

bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

std::string ReadFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class HttpGet : public testing::Test {
protected:
  static void SetUpTestSuite() {
    signal(SIGPIPE, SIG_IGN);  // the server writes to clients that gave up
    pki_ = new Pki;
    tls_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(tls_, pki_->server);
    SSL_CTX_use_PrivateKey(tls_, pki_->serverKey);
    // The plain server has to exist first: the other one's handler asks for its port to build the
    // redirect.
    plain_ = new Server([](const Request &, const auto &send) { send(Answer(200, "plain")); }, nullptr);
    server_ = new Server(
        [](const Request &r, const auto &send) {
          const std::string &l = r.line;
          // Only the start of the path is compared, so "/ok" also answers "/ok?w=128". Paths that
          // match none of the cases get a 500.
          auto is = [&](const char *p) { return l.rfind(std::string("GET ") + p, 0) == 0; };
          if (is("/ok")) send(Answer(200, "cover:" + l));
          else if (is("/missing")) send(Answer(404, "no such cover"));
          else if (is("/exact")) SendBody(send, 10485760);
          else if (is("/over")) SendBody(send, 10485761);
          else if (is("/to-http"))
            send(Answer(302, "", "Location: http://127.0.0.1:" + std::to_string(plain_->port()) + "/x\r\n"));
          else if (is("/to-ok")) send(Answer(301, "", "Location: /ok?moved=1\r\n"));
          else if (is("/loop")) send(Answer(302, "", "Location: /loop\r\n"));
          else if (is("/no-status")) send("just some bytes\r\n\r\n");
          else if (is("/slow")) {
            if (!send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n")) return;
            // One byte every 20 ms for 20 s: the pace of a slow server,
            // ended early by the client hanging up.
            for (int i = 0; i < 1000 && send("x"); i++) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          } else send(Answer(500, ""));
        },
        tls_);
    setenv("SSL_CERT_FILE", pki_->caFile.c_str(), 1);
    // curl would take a proxy from these variables, and the requests would then miss the local
    // server.
    for (const char *v : {"https_proxy", "HTTPS_PROXY", "http_proxy", "all_proxy", "ALL_PROXY"}) unsetenv(v);
  }
  static void TearDownTestSuite() {
    // Deleting a server joins its threads, which still use the TLS context, so the context is
    // freed afterwards.
    delete server_;
    delete plain_;
    SSL_CTX_free(tls_);
    delete pki_;
  }
  void SetUp() override {
    file_ = folder_ / "cover.download";
  }
  std::string Url(const std::string &path) { return "https://127.0.0.1:" + std::to_string(server_->port()) + path; }
  int Get(const std::string &url) {
    // A known text in the buffer lets a test see that the call wrote no message.
    std::strcpy(error_, "untouched");
    return PORT_HttpGet(url.c_str(), file_.c_str(), error_, sizeof error_);
  }

  static Pki *pki_;
  static SSL_CTX *tls_;
  static Server *server_, *plain_;
  TempFolder folder_{"qzport-http"};
  // Refers into folder_, so it has to be declared after it.
  const std::string &dir_ = folder_.path();
  std::string file_;
  char error_[256];
};
Pki *HttpGet::pki_;
SSL_CTX *HttpGet::tls_;
Server *HttpGet::server_;
Server *HttpGet::plain_;

TEST_F(HttpGet, StoresTheBodyOfA200AndKeepsTheQuery) {
  EXPECT_EQ(Get(Url("/ok?w=128&name=a%20b")), 0) << error_;
  // The server echoes the request line, which proves that the query arrived unchanged, with %20
  // still encoded.
  EXPECT_EQ(ReadFile(file_), "cover:GET /ok?w=128&name=a%20b HTTP/1.1");
  EXPECT_STREQ(error_, "untouched");
  auto reqs = server_->requests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_NE(reqs.back().headers.find("User-Agent: qz-port-launcher/1.0 (a Voskel Morvane/Lunvane port's game "
                                     "launcher; one cover per game)\r\n"),
            std::string::npos);
}

TEST_F(HttpGet, StatusAnswersLeaveNoFile) {
  struct Case {
    const char *path;
    int result;
  } cases[] = {{"/missing", 404}, {"/unknown", 500}, {"/to-http", 302}, {"/no-status", 1}};
  // The counter runs over the whole suite, so only the difference says something about this test.
  int plainBefore = plain_->connections();
  for (const Case &c : cases) {
    EXPECT_EQ(Get(Url(c.path)), c.result) << c.path << ": " << error_;
    EXPECT_FALSE(Exists(file_)) << c.path;
    EXPECT_STREQ(error_, "untouched") << c.path;
  }
  // The redirect away from https was not followed.
  EXPECT_EQ(plain_->connections(), plainBefore);
}

TEST_F(HttpGet, FollowsSecureRedirectsUpToFive) {
  EXPECT_EQ(Get(Url("/to-ok")), 0) << error_;
  EXPECT_EQ(ReadFile(file_), "cover:GET /ok?moved=1 HTTP/1.1");
  // The path redirects to itself, so the sixth redirect breaks the limit of five.
  EXPECT_EQ(Get(Url("/loop")), -1);
  EXPECT_EQ(std::string(error_).rfind("no answer: ", 0), 0u) << error_;
  EXPECT_FALSE(Exists(file_));
}

TEST_F(HttpGet, TenMebibytesAndNotOneByteMore) {
  EXPECT_EQ(Get(Url("/exact")), 0) << error_;
  EXPECT_EQ(ReadFile(file_).size(), 10485760u);
  // The declared length is one byte over, and the partly written file must be gone afterwards.
  EXPECT_EQ(Get(Url("/over")), -1);
  EXPECT_STREQ(error_, "the answer is over 10 MB");
  EXPECT_FALSE(Exists(file_));
}

TEST_F(HttpGet, RefusedAddressesCreateNoFile) {
  // 18 characters of scheme, host and slash plus 2100 make 2118, over the limit for the whole
  // address.
  std::string longUrl = "https://127.0.0.1/" + std::string(2100, 'a');
  struct Case {
    std::string url;
    const char *error;
  } cases[] = {
      {"http://127.0.0.1/ok", "https only"},
      {"HTTPS://127.0.0.1/ok", "https only"},
      {"ftp://x", "https only"},
      {longUrl, "the address is too long"},
      {"https://", "bad address"},
      {"https:///path", "bad address"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Get(c.url), -1) << c.url;
    EXPECT_STREQ(error_, c.error) << c.url;
    EXPECT_FALSE(Exists(file_)) << c.url;
  }
  // The parent folder is missing, so opening the file fails before any connection is made.
  std::string bad = dir_ + "/no/such/folder/file";
  EXPECT_EQ(PORT_HttpGet(Url("/ok").c_str(), bad.c_str(), error_, sizeof error_), -1);
  EXPECT_EQ(std::string(error_), "can't write " + bad);
}

TEST_F(HttpGet, CertificatesAreChecked) {
  // The certificate names 127.0.0.1, not localhost.
  EXPECT_EQ(Get("https://localhost:" + std::to_string(server_->port()) + "/ok"), -1);
  // The "connect" prefix shows that the TLS handshake was not completed.
  EXPECT_EQ(std::string(error_).rfind("connect: ", 0), 0u) << error_;
  EXPECT_FALSE(Exists(file_));
  // Without the test CA the chain does not verify.
  std::string ca = getenv("SSL_CERT_FILE");
  setenv("SSL_CERT_FILE", "/nonexistent-ca.pem", 1);
  int r = Get(Url("/ok"));
  // Put back right after the call, because the later downloads need the test CA again. The old
  // value was copied first, since setenv may invalidate the pointer from getenv.
  setenv("SSL_CERT_FILE", ca.c_str(), 1);
  EXPECT_EQ(r, -1);
  EXPECT_FALSE(Exists(file_));
  // Nothing listens here.
  int closedPort;
  {
    // The server lives just long enough to learn a free port; its destructor closes the socket,
    // and connections there are then refused.
    Server gone([](const Request &, const auto &) {}, nullptr);
    closedPort = gone.port();
  }
  EXPECT_EQ(Get("https://127.0.0.1:" + std::to_string(closedPort) + "/ok"), -1);
  EXPECT_EQ(std::string(error_).rfind("connect: ", 0), 0u) << error_;
}

TEST_F(HttpGet, SeveralDownloadsAtOnce) {
  std::vector<std::thread> threads;
  // The client returns no -2, so a slot that was never filled would stand out. The vector has its
  // full size from the start, and each thread writes its own element.
  std::vector<int> results(6, -2);
  for (int i = 0; i < 6; i++)
    threads.emplace_back([&, i] {
      std::string path = dir_ + "/c" + std::to_string(i);
      char e[128];
      // Odd numbers fetch 10 MiB and even ones a short answer, so long and short transfers
      // overlap, each with its own file and error buffer.
      results[i] = PORT_HttpGet(Url(i % 2 ? "/exact" : "/ok?n=" + std::to_string(i)).c_str(), path.c_str(), e, sizeof e);
    });
  for (std::thread &t : threads) t.join();
  for (int i = 0; i < 6; i++) {
    std::string path = dir_ + "/c" + std::to_string(i);
    EXPECT_EQ(results[i], 0) << i;
    std::string body = ReadFile(path);
    if (i % 2) {
      EXPECT_EQ(body, std::string(10485760, 'z')) << i;
    } else {
      EXPECT_EQ(body, "cover:GET /ok?n=" + std::to_string(i) + " HTTP/1.1") << i;
    }
    std::remove(path.c_str());
  }
}

TEST_F(HttpGet, SlowServerTimesOut) {
  // The body trickles for 20 s; the transfer ends at the limit from the
  // start, here shortened from 15 s.
  PORT_HttpSetTimeoutForTest(500);
  int got = Get(Url("/slow"));
  // The limit applies to the whole process, so it is restored before the checks.
  PORT_HttpSetTimeoutForTest(15000);
  EXPECT_EQ(got, -1);
  // The server sends its status line at once, so the limit strikes while the body is read, and the
  // message has no step in front of it.
  EXPECT_STREQ(error_, "timed out");
  EXPECT_FALSE(Exists(file_));
}

} // namespace
