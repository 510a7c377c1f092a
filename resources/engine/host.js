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

    // Batch reviews: the positions of one game shared by a few engine workers.
    var reviews = {};

    function readInfo(line) {
        var words = line.split(" ");
        // A finished position has a score but no line ("info depth 0 score mate 0").
        if (words[0] !== "info" || words.indexOf("lowerbound") >= 0 || words.indexOf("upperbound") >= 0)
            return null;
        var at = words.indexOf("score");
        if (at < 0 || (words[at + 1] !== "cp" && words[at + 1] !== "mate"))
            return null;
        var multipv = words.indexOf("multipv") >= 0 ? parseInt(words[words.indexOf("multipv") + 1], 10) : 1;
        var score = {};
        score[words[at + 1]] = parseInt(words[at + 2], 10);
        var pv = words.indexOf("pv");
        return { multipv: multipv, score: score, move: pv >= 0 ? words[pv + 1] : undefined };
    }

    function endReview(review) {
        review.workers.forEach(function (w) { w.terminate(); });
        review.workers = [];
        delete reviews[review.id];
    }

    function reviewNext(review, worker) {
        if (!reviews[review.id])
            return;
        if (review.next >= review.positions) {
            if (--review.running === 0) {
                var kinds = review.job.moves.map(function () { return ""; });
                var meta = JSON.stringify({ mode: review.job.mode, depth: review.depth });
                post({ reviewId: review.id, result: JSON.stringify({ evals: review.evals, kinds: kinds, meta: meta,
                    stats: { positions: review.positions, workers: review.workers.length } }) });
                endReview(review);
            }
            return;
        }
        var index = review.next++;
        var lines = {};
        worker.onmessage = function (event) {
            String(event.data).split("\n").forEach(function (line) {
                var info = readInfo(line);
                if (info && info.multipv >= 1 && info.multipv <= 2)
                    lines[info.multipv] = info;
                if (line.indexOf("bestmove") !== 0)
                    return;
                var best = lines[1];
                var evaluation = null;
                if (best) {
                    evaluation = { best: best.score };
                    if (best.move)
                        evaluation.bestMove = best.move;
                    if (lines[2])
                        evaluation.second = lines[2].score;
                }
                review.evals[index] = evaluation;
                review.done++;
                post({ reviewId: review.id, progress: review.done / review.positions });
                reviewNext(review, worker);
            });
        };
        var moves = review.job.moves.slice(0, index);
        worker.postMessage("position fen " + review.job.fen + (moves.length ? " moves " + moves.join(" ") : ""));
        worker.postMessage("go depth " + review.depth);
    }

    function review(id, jobText) {
        var job = JSON.parse(jobText);
        if (typeof job.fen !== "string" || !Array.isArray(job.moves))
            throw new Error("bad review job");
        var positions = job.moves.length + 1;
        var record = { id: id, job: job, positions: positions, evals: new Array(positions).fill(null), next: 0,
            done: 0, running: 0, workers: [], depth: job.mode === "fast" ? 10 : 14 };
        if (Array.isArray(job.evals) && typeof job.meta === "string") {
            // Cached: the evaluations are known; nothing to search again.
            post({ reviewId: id, result: JSON.stringify({ evals: job.evals,
                kinds: job.moves.map(function () { return ""; }), meta: job.meta }) });
            return;
        }
        reviews[id] = record;
        var count = Math.max(1, Math.min(job.workers | 0, 4, positions));
        for (var i = 0; i < count; ++i) {
            var worker = new Worker("engine-worker.js#vendor/stockfish-19-lite-single.wasm");
            worker.onerror = function (event) {
                post({ reviewId: id, error: String(event.message || "worker failed") });
                endReview(record);
            };
            record.workers.push(worker);
            worker.postMessage("uci");
            worker.postMessage("setoption name Hash value 32");
            worker.postMessage("setoption name MultiPV value 2");
            record.running++;
            reviewNext(record, worker);
        }
    }

    var Host = {
        review: function (id, jobText) { review(id, jobText); },
        cancel: function (id) {
            if (reviews[id])
                endReview(reviews[id]);
        },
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
