/*
 * The constructor does all the setup on the caller's thread, so port() is valid once it returns,
 * and then starts one worker thread. There serve() takes connections one after another and
 * answer() handles the TLS exchange on each. The threads share stop_ and handshakes_ as atomics
 * and request_ under lock_; whatever else the worker uses is set before it starts. The destructor
 * joins the worker before the listener is closed.
 */
#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// A loopback TLS endpoint with a self-signed certificate made for the test: answers each request
// with fixed bytes, keeps the last request it read, and writes its certificate as a PEM file a
// client can trust.
class TlsServer {
public:
    // The certificate names these subject alternative names ("IP:127.0.0.1,DNS:localhost").
    TlsServer(std::string reply, const std::string& names, const std::string& certificateFile)
        : reply_(std::move(reply)) {
        // OpenSSL writes alerts with write(): a client that gave up must not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
        makeCertificate(names);
        if (std::FILE* file = std::fopen(certificateFile.c_str(), "w")) {
            PEM_write_X509(file, certificate_.get());
            std::fclose(file);
        }
        context_.reset(SSL_CTX_new(TLS_server_method()));
        SSL_CTX_use_certificate(context_.get(), certificate_.get());
        SSL_CTX_use_PrivateKey(context_.get(), key_.get());
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0 here, so the system picks a free one at bind() and servers in parallel
        // tests do not collide; getsockname() below reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~TlsServer() {
        // The worker sees this at its next check, within about 10 ms when idle, or after the
        // connection it is answering. Joining first keeps it from polling a closed descriptor.
        stop_ = true;
        thread_.join();
        close(listener_);
    }

    int port() const { return port_; }
    std::string lastRequest() {
        std::lock_guard guard(lock_);
        return request_;
    }
    int handshakes() const { return handshakes_; }

private:
    struct KeyDeleter {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertificateDeleter {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };
    struct ContextDeleter {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };
    struct SessionDeleter {
        void operator()(SSL* session) const { SSL_free(session); }
    };

    // Issuer and subject are the same certificate, as it signs itself. X509_add_ext() stores a
    // copy, so the extension made here is freed here.
    void addExtension(int nid, const std::string& value) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate_.get(), certificate_.get(), nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        X509_add_ext(certificate_.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }

    void makeCertificate(const std::string& names) {
        key_.reset(EVP_EC_gen("P-256"));
        certificate_.reset(X509_new());
        X509* certificate = certificate_.get();
        // Versions count from 0, so 2 means X.509 v3, the one that allows extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago until a day ahead, so a small clock difference does not reject
        // it.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key_.get());
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("gridbloom test"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        addExtension(NID_basic_constraints, "critical,CA:TRUE");
        addExtension(NID_key_usage, "critical,digitalSignature,keyCertSign");
        addExtension(NID_subject_alt_name, names);
        // Signed last, because the signature covers the fields and extensions set above.
        X509_sign(certificate, key_.get(), EVP_sha256());
    }

    void serve() {
        while (!stop_) {
            pollfd entry{listener_, POLLIN, 0};
            if (poll(&entry, 1, 10) <= 0) {
                continue;
            }
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection >= 0) {
                // A client that stops halfway cannot hold the server past the test.
                const timeval limit{2, 0};
                setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                answer(connection);
                close(connection);
            }
        }
    }

    void answer(int connection) {
        std::unique_ptr<SSL, SessionDeleter> session(SSL_new(context_.get()));
        SSL_set_fd(session.get(), connection);
        // A client that refuses the certificate, or speaks plain HTTP, ends here: request_ and
        // handshakes_ keep their values and serve() closes the socket.
        if (SSL_accept(session.get()) != 1) {
            return;
        }
        ++handshakes_;
        std::string request;
        char buffer[4096];
        // The request is complete at the "--" that closes the last multipart boundary plus two
        // line ends. Searching the whole text finds this mark even when two reads split it. After
        // a close, error or timeout, what came so far is kept and answered.
        while (request.find("--\r\n\r\n") == std::string::npos) {
            const int got = SSL_read(session.get(), buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        {
            // Stored before the reply goes out, so a client that has its answer finds its own
            // request in lastRequest().
            std::lock_guard guard(lock_);
            request_ = request;
        }
        SSL_write(session.get(), reply_.data(), static_cast<int>(reply_.size()));
        SSL_shutdown(session.get());
    }

    std::string reply_;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key_;
    std::unique_ptr<X509, CertificateDeleter> certificate_;
    std::unique_ptr<SSL_CTX, ContextDeleter> context_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
    std::mutex lock_;
    std::string request_;
    std::thread thread_;
};
