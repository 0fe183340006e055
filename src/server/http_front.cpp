/*
 * Serves HTTP connections on a shared set of threads with asynchronous calls. listen() binds,
 * run() starts accepting and the threads, and stop() ends both; they are called in that order.
 * Each accepted socket becomes a Connection that keeps itself alive through the handlers it leaves
 * pending and runs on its own strand, so its fields need no lock. A request goes from awaitRequest
 * through header and body to the handler, whose answer is posted back to the strand and sent; then
 * the connection waits for the next request or closes. State holds what connections share,
 * including the count of replies still due.
 */
#include "server/http_front.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "server/options.h"

namespace vandrel {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// settings stands before io and so is destroyed after it: handlers left in io still own
// connections, and these refer to settings.limits.
struct HttpFront::State {
    State(HttpFrontSettings s, FrontHandler h)
        : settings(std::move(s)), handler(std::move(h)), io(std::max(1, settings.threads)) {}

    void accept();

    HttpFrontSettings settings;
    FrontHandler handler;
    net::io_context io;
    // The acceptor has a strand of its own, which the pause timer and the close in stop() share,
    // so accepting and closing do not run at once.
    tcp::acceptor acceptor{net::make_strand(io)};
    // Out of descriptors: accepting pauses a moment instead of spinning.
    net::steady_timer acceptPause{acceptor.get_executor()};
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};
    // Requests handed to the handler whose reply is not written yet.
    std::atomic<int> unanswered{0};
};

namespace {

constexpr size_t kFirstReadBytes = 512;
constexpr size_t kDrainBytes = 64 * 1024;
constexpr std::chrono::milliseconds kDrainTime{1000};
// A path longer than this is cut in what the observer is told.
constexpr size_t kToldPathBytes = 120;

// A mapped IPv4 peer of an IPv6 socket is written as plain IPv4, so a caller has one text
// whichever kind of socket took it.
std::string addressText(const net::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

// The two exceptions are in the same category but mean that the client ended the connection, which
// calls for no 400 reply.
bool isParseError(const beast::error_code& ec) {
    return ec.category() == http::make_error_code(http::error::bad_method).category() &&
           ec != http::error::end_of_stream && ec != http::error::partial_message;
}

FrontReply badRequestReply() { return {400, "text/plain", "Bad Request\n", {}, {}}; }

// One connection: its requests are read one after the other, each answered before the next is
// read, so pipelined requests are answered in order.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The buffer's size is a ceiling, not an allocation: 8192 + 4096 + 4096 = 16384 bytes with the
    // default limits.
    Connection(tcp::socket&& socket, HttpFront::State& front)
        : front_(front),
          limits_(front.settings.limits),
          stream_(std::move(socket)),
          buffer_(limits_.headerBytes + limits_.bodyBytes + 4096) {}

    void start() {
        beast::error_code ec;
        const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
        // The peer has already gone; returning lets go of the last reference and the socket closes
        // with it.
        if (ec) return;
        peer_ = addressText(peer.address());
        stream_.socket().set_option(tcp::no_delay(true), ec);
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->awaitRequest(); });
    }

private:
    // A kept-alive connection waits for the first byte of its next request with the idle limit
    // and a small buffer; the request's own deadline starts with that byte.
    void awaitRequest() {
        if (front_.stopping) return close();
        // Bytes read along with the last request begin the next one; waiting for more could stall
        // until the idle limit.
        if (buffer_.size() > 0) return readHeader();
        buffer_.shrink_to_fit();
        stream_.expires_after(limits_.idleTimeout);
        stream_.async_read_some(buffer_.prepare(kFirstReadBytes),
                                [self = shared_from_this()](beast::error_code ec, size_t n) {
                                    if (ec) return self->close();
                                    self->buffer_.commit(n);
                                    self->readHeader();
                                });
    }

    void readHeader() {
        parser_.emplace();
        headerAt_ = std::chrono::steady_clock::now();
        // Cleared so that a header that fails to parse is not reported under the previous
        // request's method and path.
        method_.clear();
        path_.clear();
        parser_->header_limit(uint32_t(limits_.headerBytes));
        parser_->body_limit(limits_.bodyBytes);
        // Set once for header and body together: readBody does not renew it, so a slow sender
        // gains no time by reaching the body.
        stream_.expires_after(limits_.requestTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, size_t) { self->onHeader(ec); });
    }

    void onHeader(beast::error_code ec) {
        if (ec) return failed(ec);
        const auto& request = parser_->get();
        headerAt_ = std::chrono::steady_clock::now();
        method_ = std::string(request.method_string());
        const std::string_view target(request.target().data(), request.target().size());
        // find gives the largest size_t when there is no '?', so the length or the cap wins then.
        // "/a?b=1" is cut at 2 to "/a".
        path_ = std::string(target.substr(0, std::min({target.find('?'), target.size(), kToldPathBytes})));
        if (size_t(std::distance(request.begin(), request.end())) > limits_.headerCount)
            return refuse(badRequestReply());
        caller_ = callerOf(request);
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            // The handler holds the response because the write uses it after this function
            // returns. The body is read only once the write is done.
            auto goOn = std::make_shared<http::response<http::empty_body>>(http::status::continue_, request.version());
            http::async_write(stream_, *goOn, [self = shared_from_this(), goOn](beast::error_code ec, size_t) {
                if (ec) return self->close();
                self->readBody();
            });
            return;
        }
        readBody();
    }

    // The caller's address is read once, here, and only a trusted proxy's forwarded one counts.
    std::string callerOf(const http::request<http::string_body>& request) const {
        const std::vector<AddressNetwork>& trusted = front_.settings.trustedProxies;
        if (!inAnyNetwork(trusted, peer_)) return peer_;
        std::string forwardedFor;
        const auto [first, last] = request.equal_range("X-Forwarded-For");
        // Repeated fields are joined in order into one list: "a" and "b, c" become "a, b, c".
        for (auto field = first; field != last; ++field) {
            if (!forwardedFor.empty()) forwardedFor += ", ";
            forwardedFor.append(field->value().data(), field->value().size());
        }
        return callerAddress(peer_, forwardedFor, trusted);
    }

    void readBody() {
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->failed(ec);
            self->dispatch();
        });
    }

    void failed(const beast::error_code& ec) {
        if (ec == http::error::body_limit) {
            // With the default limits a declared length of 5000 gets bodyTooLarge and one of 70000
            // gets the 413. A chunked body over the limit declares none and gets bodyTooLarge.
            const auto declared = parser_->content_length();
            if (declared && *declared > front_.settings.largestAnsweredBody)
                return refuse({413, "text/plain", "Payload Too Large\n", {}, {}});
            return refuse(front_.settings.bodyTooLarge);
        }
        if (isParseError(ec)) return refuse(badRequestReply());
        close();
    }

    void dispatch() {
        auto& request = parser_->get();
        // Taken now because the parser is reset before the answer comes.
        keepAlive_ = request.keep_alive();
        version_ = request.version();
        FrontRequest handed{std::string(request.method_string()), std::string(request.target()),
                            std::move(request.body()), caller_};
        parser_.reset();
        // Counted before the call, since the answer may come from another thread before the
        // handler returns.
        ++front_.unanswered;
        front_.handler(std::move(handed), [self = shared_from_this()](FrontReply reply) {
            // The answer may run on any thread; posting brings it to the strand, where the
            // connection's fields are used.
            net::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
                self->send(std::move(reply), self->keepAlive_, true);
            });
        });
    }

    void refuse(FrontReply reply) {
        // Without a whole header there is no version to read, and version_ stays as it was, 11 for
        // HTTP/1.1 on a first request.
        if (parser_ && parser_->is_header_done()) version_ = parser_->get().version();
        parser_.reset();
        // Not kept alive, since the rest of the request may be unread, and not counted, since the
        // handler never had it.
        send(std::move(reply), false, false);
    }

    void send(FrontReply reply, bool keepAlive, bool counted) {
        auto told = std::make_shared<FrontExchange>();
        if (front_.settings.served) {
            told->method = method_;
            told->path = path_;
            told->caller = caller_.empty() ? peer_ : caller_;
            told->status = reply.status;
            told->verb = std::move(reply.verb);
            told->outcome = std::move(reply.outcome);
        }
        auto response = std::make_shared<http::response<http::string_body>>(http::status(reply.status), version_);
        response->set(http::field::content_type, reply.contentType);
        response->body() = std::move(reply.body);
        // During a stop a reply also ends its connection, so no further request is read.
        response->keep_alive(keepAlive && !front_.stopping);
        response->prepare_payload();
        stream_.expires_after(limits_.requestTimeout);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, counted, told](beast::error_code ec, size_t) {
                              // Counted down on a failed write too, or stop() would wait out its
                              // whole grace.
                              if (counted) --self->front_.unanswered;
                              if (self->front_.settings.served) {
                                  told->latency = std::chrono::steady_clock::now() - self->headerAt_;
                                  told->written = !ec;
                                  self->front_.settings.served(*told);
                              }
                              if (ec) return self->close();
                              if (response->keep_alive()) return self->awaitRequest();
                              // A refused request may still be arriving; a served one was read whole.
                              if (!counted) return self->lingeringClose();
                              self->close();
                          });
    }

    // After a reply that ends the connection the rest of what the client sends is read and
    // dropped for a moment, so that closing does not reset the connection before it has read
    // the reply.
    void lingeringClose() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // One deadline for the whole drain, not renewed by drainNext: it ends after 1000 ms or
        // 65536 bytes, which is 16 full reads of 4096.
        stream_.expires_after(kDrainTime);
        drain_ = std::make_unique<char[]>(4096);
        drainNext();
    }
    void drainNext() {
        stream_.async_read_some(net::buffer(drain_.get(), 4096),
                                [self = shared_from_this()](beast::error_code ec, size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ >= kDrainBytes) return self->close();
                                    self->drainNext();
                                });
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    HttpFront::State& front_;
    const HttpLimits& limits_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string peer_, caller_;
    std::string method_, path_;
    std::chrono::steady_clock::time_point headerAt_;
    bool keepAlive_ = false;
    unsigned version_ = 11;
    std::unique_ptr<char[]> drain_;
    size_t drained_ = 0;
};

}  // namespace

void HttpFront::State::accept() {
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor.is_open() || stopping) return;
        if (ec) {
            acceptPause.expires_after(std::chrono::milliseconds(50));
            acceptPause.async_wait([this](beast::error_code waited) {
                if (!waited) accept();
            });
            return;
        }
        std::make_shared<Connection>(std::move(socket), *this)->start();
        accept();
    });
}

HttpFront::HttpFront(HttpFrontSettings settings, FrontHandler handler)
    : state_(std::make_unique<State>(std::move(settings), std::move(handler))) {}

HttpFront::~HttpFront() { stop(std::chrono::milliseconds(0)); }

int HttpFront::listen(std::string& error) {
    State& s = *state_;
    beast::error_code ec;
    tcp::resolver resolver(s.io);
    const auto endpoints = resolver.resolve(s.settings.host, std::to_string(s.settings.port),
                                            tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec) {
        error = ec.message();
        return -1;
    }
    for (const auto& entry : endpoints) {
        s.acceptor.open(entry.endpoint().protocol(), ec);
        if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
        if (!ec) s.acceptor.bind(entry.endpoint(), ec);
        if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
        // With port 0 the system picks the port, so the socket is asked for it. error may still
        // hold an earlier endpoint's message; only -1 means failure.
        if (!ec) return s.acceptor.local_endpoint().port();
        error = ec.message();
        beast::error_code ignored;
        s.acceptor.close(ignored);
    }
    if (error.empty()) error = "no address";
    return -1;
}

void HttpFront::run() {
    State& s = *state_;
    // Queued before the threads start: io.run() returns at once when io has no work.
    net::dispatch(s.acceptor.get_executor(), [&s] { s.accept(); });
    for (int i = 0; i < std::max(1, s.settings.threads); ++i)
        s.threads.emplace_back([&s] {
            for (;;) {
                try {
                    // After an exception run() can be called again without a restart and goes on
                    // with the remaining handlers.
                    s.io.run();
                    return;
                } catch (const std::exception&) {
                    // A connection that failed is dropped; the others go on.
                }
            }
        });
}

void HttpFront::stop(std::chrono::milliseconds grace) {
    State& s = *state_;
    // exchange lets only the first call close the acceptor, as the destructor calls stop() again.
    if (!s.stopping.exchange(true))
        net::post(s.acceptor.get_executor(), [&s] {
            beast::error_code ignored;
            s.acceptor.close(ignored);
            s.acceptPause.cancel();
        });
    const auto until = std::chrono::steady_clock::now() + grace;
    while (s.unanswered > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Nothing to join when run() was never called or an earlier stop() ended the threads.
    if (s.threads.empty()) return;
    // Handlers still pending are not run any more; they and their connections go when io is
    // destroyed.
    s.io.stop();
    for (std::thread& t : s.threads) t.join();
    s.threads.clear();
}

}  // namespace vandrel
