// One engine worker. Qt 6.4 cannot fetch from a custom scheme, so the engine's own fetch of its
// wasm file goes through XMLHttpRequest.
"use strict";
self.fetch = function (url) {
    return new Promise(function (resolve, reject) {
        var request = new XMLHttpRequest();
        request.open("GET", url, true);
        request.responseType = "arraybuffer";
        request.onload = function () {
            if (request.status !== 200 && request.status !== 0) {
                reject(new TypeError("engine file missing"));
                return;
            }
            resolve(new Response(request.response, {
                status: 200,
                headers: { "Content-Type": "application/wasm" }
            }));
        };
        request.onerror = function () { reject(new TypeError("engine file missing")); };
        request.send();
    });
};
importScripts("vendor/stockfish-19-lite-single.js");
