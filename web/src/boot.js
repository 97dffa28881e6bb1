// The page's first script, small and in the oldest JavaScript, so that it
// runs in any browser: where the page's own script (zentob.js) cannot be
// loaded or cannot run (a browser too old for it), the status line says so in
// plain words instead of "Loading" for ever. Once the page runs, it owns the
// status line and this script says nothing.
(function () {
  function say(text) {
    var status = document.getElementById('status');
    if (window.zentobPage || status === null) return;
    status.textContent = text;
    status.setAttribute('data-state', 'unsupported');
  }
  window.addEventListener('error', function (event) {
    var target = event.target;
    if (target && target.tagName === 'SCRIPT') {
      say('zentob could not load its script ' + target.getAttribute('src') + ' beside the page. Keep the files ' +
        'of the unpacked folder together, or open zentob.html, which holds everything.');
    } else if (target && target.tagName) {
      // Another element's file (a preload a page opened as a file may be refused, in WebKit):
      // the page's script loads its files itself and says what it cannot.
      return;
    } else {
      say('zentob cannot run in this browser: its script stopped at once (' + event.message + '). Any current ' +
        'Firefox, Chrome, Chromium, Edge, Safari or GNOME Web runs it.');
    }
  }, true);
})();
