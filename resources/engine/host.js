// The engine page: runs one engine worker per id and passes lines between them and the program.
"use strict";
(function () {
    var bridge = null;
    var workers = {};

    function post(message) {
        if (bridge)
            bridge.post(JSON.stringify(message));
    }

    function end(id, why) {
        var worker = workers[id];
        if (!worker)
            return;
        delete workers[id];
        try { worker.terminate(); } catch (e) {}
        // The end is its own message, never a line an engine could print.
        post({ id: id, error: String(why) });
    }

    var Host = {
        create: function (id) {
            var worker;
            try {
                worker = new Worker("engine-worker.js#vendor/stockfish-19-lite-single.wasm");
            } catch (e) {
                post({ id: id, error: String(e) });
                return;
            }
            workers[id] = worker;
            worker.onmessage = function (event) {
                if (workers[id] !== worker)
                    return;
                String(event.data).split("\n").forEach(function (line) {
                    if (line.length > 0)
                        post({ id: id, line: line });
                });
            };
            worker.onerror = function (event) { end(id, event.message || "worker failed"); };
        },
        send: function (id, line) {
            var worker = workers[id];
            if (worker && typeof line === "string")
                worker.postMessage(line);
        },
        terminate: function (id) {
            var worker = workers[id];
            delete workers[id];
            if (worker)
                worker.terminate();
        }
    };
    Object.freeze(Host);
    window.Host = Host;

    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.bridge;
        post({ loaded: true });
    });
})();
