// The player's saved progress in the browser, and who may write it.
//
// The game's data folder (/data) is an in-memory folder holding the store file itself; its log
// and event logs live next to it and never leave memory. After each save the page copies the
// store's files into one IndexedDB record (SkyhookStorage.save), and before the game starts it
// writes that record's files back into the folder (SkyhookStorage.load).
//
// One tab writes: the first tab of the page takes the writer's role (a Web Lock where the browser
// has them, else a BroadcastChannel handshake, which also works on plain http). A later tab does
// not start the game; it offers to continue there, and the writer then finishes the save it has
// under way, stops writing and says so. The tab continuing loads the record only once the other
// one has let go. Each record carries a generation: a save whose tab did not read the latest
// generation is refused, so no interleaving of tabs can write older progress over newer.
//
// A save that fails (storage full, IndexedDB blocked or throwing, no answer within the watchdog's
// time) is reported once per run of failures (onFailure); the next save tries again. Nothing is
// ever left marked busy.
(function () {
  'use strict';
  const DB_NAME = 'skyhook';
  const STORE = 'files';
  const KEY = 'data';
  const LOCK = 'skyhook-writer';
  const CHANNEL = 'skyhook-writer';
  const WATCHDOG_MS = 10000;
  const HANDSHAKE_MS = 500;
  const DATA = '/data';
  // The store file and its write-ahead journal; moved-aside damaged copies are kept as well.
  const isStoreFile = (name) => /^prefs\.sqlite(-wal)?$/.test(name) || /^prefs\.sqlite\.corrupt-/.test(name);

  const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const state = {
    role: 'deciding',     // 'writer', 'guest' (another tab writes), 'stopped' (another tab took over)
    generation: null,     // the generation this tab read (null: it could not read browser storage)
    busy: false,          // a save is under way
    again: false,         // another save was asked for meanwhile
    failing: false,       // the last save failed (the player has been told)
    saves: 0, failures: 0, saveMs: [], lastError: '',
    idle: Promise.resolve(),  // settles when no save is under way
  };
  const hooks = { onFailure: null, onStopped: null };

  function withTimeout(promise, ms, what) {
    let timer;
    return Promise.race([
      promise,
      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(what + ': no answer in ' + ms + ' ms')), ms); }),
    ]).finally(() => clearTimeout(timer));
  }

  function openDb() {
    return withTimeout(new Promise((resolve, reject) => {
      let req;
      try {
        req = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        reject(e);
        return;
      }
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onsuccess = () => {
        const db = req.result;
        db.onversionchange = () => db.close();
        resolve(db);
      };
      req.onerror = () => reject(req.error || new Error('IndexedDB cannot be opened'));
      req.onblocked = () => reject(new Error('IndexedDB is blocked'));
    }), WATCHDOG_MS, 'opening IndexedDB');
  }

  // Runs `body(objectStore)` in one transaction; resolves with what `body` set as the result once
  // the transaction has committed.
  function transact(db, mode, body) {
    return withTimeout(new Promise((resolve, reject) => {
      let tx, out;
      try {
        tx = db.transaction(STORE, mode);
        body(tx.objectStore(STORE), (v) => { out = v; }, tx);
      } catch (e) {
        reject(e);
        return;
      }
      tx.oncomplete = () => resolve(out);
      tx.onabort = () => reject(tx.error || out || new Error('the save was cancelled'));
      tx.onerror = (e) => e.preventDefault();  // onabort follows with the reason
    }), WATCHDOG_MS, 'IndexedDB');
  }

  // Pages before this layout kept the store in emscripten's mirrored folder: read it once from there.
  async function readOldLayout() {
    if (!indexedDB.databases) return null;
    const dbs = await indexedDB.databases();
    if (!dbs.some((d) => d.name === '/persist')) return null;
    const db = await withTimeout(new Promise((resolve, reject) => {
      const req = indexedDB.open('/persist');
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    }), WATCHDOG_MS, 'opening the old storage');
    try {
      if (!db.objectStoreNames.contains('FILE_DATA')) return null;
      const entry = await transact(db, 'readonly', (os, set) => {
        const r = os.get('/persist/prefs.sqlite');
        r.onsuccess = () => set(r.result);
      });
      return entry && entry.contents ? { 'prefs.sqlite': new Uint8Array(entry.contents) } : null;
    } finally {
      db.close();
    }
  }

  // Writes the record's files into the data folder. Call before the game starts (FS ready).
  async function load(FS) {
    const t0 = performance.now();
    try {
      const db = await openDb();
      let record;
      try {
        record = await transact(db, 'readonly', (os, set) => {
          const r = os.get(KEY);
          r.onsuccess = () => set(r.result);
        });
      } finally {
        db.close();
      }
      let files = record ? record.files : null;
      if (!record) files = await readOldLayout().catch(() => null);
      state.generation = record ? record.generation : 0;
      for (const name of Object.keys(files || {}))
        if (isStoreFile(name)) FS.writeFile(DATA + '/' + name, files[name]);
      state.loadMs = performance.now() - t0;
      return true;
    } catch (e) {
      state.lastError = String(e && e.message || e);
      state.failures++;
      console.info('skyhook: browser storage cannot be read (' + state.lastError + '); starting without saved progress');
      failed();
      return false;
    }
  }

  function failed() {
    if (state.failing) return;
    state.failing = true;
    if (hooks.onFailure) hooks.onFailure(state.lastError);
  }

  function snapshot(FS) {
    const files = {};
    for (const name of FS.readdir(DATA))
      if (isStoreFile(name)) files[name] = FS.readFile(DATA + '/' + name);
    return files;
  }

  async function write(files) {
    const t0 = performance.now();
    const db = await openDb();
    try {
      state.generation = await transact(db, 'readwrite', (os, set, tx) => {
        const r = os.get(KEY);
        r.onsuccess = () => {
          const have = r.result;
          const current = have ? have.generation : 0;
          // This tab never could read the saved progress: never write over it.
          if (state.generation === null && have) {
            set(new Error('the saved progress could not be read at the start'));
            tx.abort();
            return;
          }
          // Someone else wrote since this tab read: refuse (a late answer to this tab's own save
          // counts as read).
          if (have && current !== state.generation && have.owner !== tabId) {
            set(Object.assign(new Error('newer progress was saved by another tab'), { stale: true }));
            tx.abort();
            return;
          }
          os.put({ generation: current + 1, owner: tabId, files }, KEY);
          set(current + 1);
        };
      });
    } finally {
      db.close();
    }
    state.saves++;
    state.saveMs.push(performance.now() - t0);
  }

  // Copies the store's files to browser storage now, or right after the save under way.
  function save(FS) {
    if (state.role !== 'writer') return;
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    let done;
    state.idle = new Promise((r) => { done = r; });
    const files = snapshot(FS);
    write(files).then(() => {
      state.failing = false;
    }, (e) => {
      state.failures++;
      state.lastError = String(e && e.message || e);
      if (e && e.stale) {
        console.info('skyhook: ' + state.lastError + '; this tab stops saving');
        stop();
        return;
      }
      console.info('skyhook: saving to browser storage failed (' + state.lastError + ')');
      failed();
    }).finally(() => {
      state.busy = false;
      done();
      if (state.again) {
        state.again = false;
        save(FS);
      }
    });
  }

  // ---- one writer ----
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
  const hasLocks = !!(navigator.locks && navigator.locks.request);
  let releaseLock = null;
  let claimants = [];
  let onStopping = null, onReleased = null;
  let claimedAt = 0;  // when this tab became the writer
  // Without Web Locks the writer also leaves a mark in localStorage, renewed every few seconds: a
  // writer too busy to answer the handshake (still starting its game) is seen there.
  const MARK = 'skyhook.writer';
  let markTimer = 0;
  function setMark(on) {
    try {
      if (on) localStorage.setItem(MARK, JSON.stringify({ id: tabId, at: Date.now() }));
      else if ((JSON.parse(localStorage.getItem(MARK) || '{}').id) === tabId) localStorage.removeItem(MARK);
    } catch (e) { /* no localStorage: the handshake alone decides */ }
  }
  function markedByOther() {
    try {
      const m = JSON.parse(localStorage.getItem(MARK) || 'null');
      return !!m && m.id !== tabId && Date.now() - m.at < 3 * MARK_MS;
    } catch (e) {
      return false;
    }
  }
  const MARK_MS = 2000;
  addEventListener('pagehide', () => setMark(false));

  // This tab stops writing: another one continues the game.
  function stop() {
    if (state.role === 'stopped') return;
    state.role = 'stopped';
    state.again = false;
    clearInterval(markTimer);
    setMark(false);
    if (hooks.onStopped) hooks.onStopped();
    // The save under way finishes first; then the other tab may read.
    state.idle.then(() => {
      if (releaseLock) releaseLock();
      releaseLock = null;
      if (channel) channel.postMessage({ type: 'released', from: tabId });
    });
  }

  if (channel) {
    channel.onmessage = (e) => {
      const m = e.data || {};
      if (m.from === tabId) return;
      if (m.type === 'who' && state.role === 'writer') channel.postMessage({ type: 'mine', from: tabId, at: claimedAt });
      if (m.type === 'who' && state.role === 'deciding') claimants.push(m.from);
      if (m.type === 'mine' && state.role === 'deciding') claimants.push('writer');
      // Two writers after all (a busy writer answered after the handshake's time): the later one
      // stops before it could write over the other's progress.
      if (m.type === 'mine' && state.role === 'writer' && !hasLocks &&
          (m.at < claimedAt || (m.at === claimedAt && m.from < tabId))) stop();
      if (m.type === 'takeover' && (state.role === 'writer' || state.role === 'deciding')) {
        channel.postMessage({ type: 'stopping', from: tabId });
        stop();
      }
      if (m.type === 'stopping' && onStopping) onStopping();
      if (m.type === 'released' && onReleased) onReleased();
    };
  }

  function lockRequest(options) {
    return new Promise((resolve) => {
      navigator.locks.request(LOCK, options, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise((release) => { releaseLock = release; });
      }).catch(() => resolve(false));
    });
  }

  // Decides this tab's role. With `takeover`, the tab asks the writer to stop and waits until it
  // has (the game then starts from what that tab saved last).
  async function claim(takeover) {
    state.role = 'deciding';
    // A tab told to stop while it was still deciding stays stopped.
    const decided = (role) => {
      if (state.role !== 'stopped') {
        if (role === 'writer') {
          claimedAt = Date.now();
          if (channel && !hasLocks) {
            channel.postMessage({ type: 'mine', from: tabId, at: claimedAt });
            setMark(true);
            markTimer = setInterval(() => setMark(true), MARK_MS);
          }
        }
        return (state.role = role);
      }
      if (releaseLock) releaseLock();
      releaseLock = null;
      return 'stopped';
    };
    if (hasLocks) {
      if (!takeover) return decided(await lockRequest({ ifAvailable: true }) ? 'writer' : 'guest');
      if (channel) channel.postMessage({ type: 'takeover', from: tabId });
      await lockRequest({});  // granted once the writer's save under way is done
      return decided('writer');
    }
    if (!channel) return (state.role = 'writer');  // no other tab to agree with
    if (takeover) {
      // A writer says it is stopping, then that it let go once its save under way is done; no
      // answer in the handshake's time means no writer is left.
      const released = new Promise((r) => { onReleased = r; });
      const stopping = new Promise((r) => {
        onStopping = () => r(true);
        setTimeout(() => r(false), markedByOther() ? 10000 : HANDSHAKE_MS);
      });
      channel.postMessage({ type: 'takeover', from: tabId });
      if (await stopping) await released;
      onStopping = onReleased = null;
      return decided('writer');
    }
    claimants = [];
    channel.postMessage({ type: 'who', from: tabId });
    await new Promise((r) => setTimeout(r, HANDSHAKE_MS));
    // A writer answered, or a tab that asked at the same time wins the tie (the smaller id).
    const beaten = markedByOther() || claimants.some((c) => c === 'writer' || c < tabId);
    return decided(beaten ? 'guest' : 'writer');
  }

  window.SkyhookStorage = {
    state, hooks, tabId, load, save, claim, stop,
    usesLocks: hasLocks,
  };
})();
