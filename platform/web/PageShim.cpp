/*
 * Supplies the script that links a page to its host, and the statement that later calls back a
 * function the page handed over. In the page, method calls on the proxies end in callHost, which
 * swaps function arguments for numbers, keeps the functions in a map and blocks on a POST until
 * the answer comes. Messages take other ways: postMessage goes through the WebKit message channel,
 * and deliverHostMessage raises an event on a shared EventTarget.
 */
#include "platform/web/PageShim.h"

namespace platform::web {

// For id 3 this gives "window.chrome.webview.runHostCallback(3);". The shim must already have run
// in the same page, whose map holds the function. Ids belong to one page load: a reload starts
// with an empty map and counts from 1 again.
std::string RunPageCallbackScript(long id)
{
    return "window.chrome.webview.runHostCallback(" + std::to_string(id) + ");";
}

const char* PageShimScript()
{
    // A host call is a synchronous POST of the arguments as a JSON array; the answer is the
    // result's JSON. Names that promise machinery or conversions ask (then, toJSON, symbols)
    // are not host methods, so that awaiting or printing a host object does not call the host.
    return R"js((function () {
  'use strict';
  if (window.chrome && window.chrome.webview) return;
  var callBase = (location.protocol === 'ondra:' && location.host ? 'ondra://' + location.host : 'ondra://map') +
      '/call?method=';
  function isMethodName(name) {
    return typeof name === 'string' && name !== 'then' && name !== 'toJSON';
  }
  // Page functions handed to the host travel as {ondraCallback: N}; the host calls one later by
  // running runHostCallback(N) in the page.
  var callbacks = new Map();
  var lastCallback = 0;
  function hostArgument(value) {
    if (typeof value !== 'function') return value;
    callbacks.set(++lastCallback, value);
    return { ondraCallback: lastCallback };
  }
  function callHost(method, args) {
    args = args.map(hostArgument);
    var request = new XMLHttpRequest();
    request.open('POST', callBase + encodeURIComponent(method), false);
    request.setRequestHeader('Content-Type', 'application/json');
    request.send(JSON.stringify(args));
    if (request.status !== 200)
      throw new Error('host call ' + method + ' failed (' + request.status + ')');
    return request.responseText === '' ? undefined : JSON.parse(request.responseText);
  }
  function hostObject() {
    return new Proxy({}, {
      get: function (target, name) {
        if (!isMethodName(name)) return undefined;
        return function () { return callHost(name, Array.prototype.slice.call(arguments)); };
      }
    });
  }
  var events = new EventTarget();
  var webview = {
    hostObjects: {
      sync: new Proxy({}, {
        get: function (target, name) { return isMethodName(name) ? hostObject() : undefined; }
      })
    },
    postMessage: function (value) {
      window.webkit.messageHandlers.ondra.postMessage(JSON.stringify(value));
    },
    addEventListener: function (type, listener, options) { events.addEventListener(type, listener, options); },
    removeEventListener: function (type, listener, options) { events.removeEventListener(type, listener, options); }
  };
  Object.defineProperty(webview, 'runHostCallback', {
    value: function (id) {
      var callback = callbacks.get(id);
      callbacks.delete(id);
      if (callback) callback();
    }
  });
  Object.defineProperty(webview, 'deliverHostMessage', {
    value: function (text, isJson) {
      events.dispatchEvent(new MessageEvent('message', { data: isJson ? JSON.parse(text) : text }));
    }
  });
  window.chrome = window.chrome || {};
  window.chrome.webview = webview;
  Object.defineProperty(window, 'external', { value: hostObject(), configurable: true, writable: true });
})();
)js";
}

}  // namespace platform::web
