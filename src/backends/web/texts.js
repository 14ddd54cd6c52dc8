// The page's own words, in Japanese where the browser prefers Japanese and
// in English otherwise. The program's screen keeps its own texts.
'use strict';
(function() {
  const kTexts = {
    ja: {
      keysLine: '数字と . - + e , で入力、Backspace で消去、Return で決定、矢印キーで選択　' +
                'F2 2倍拡大　F3 終了　F1 係数の入力へ　Ctrl+S 画像を保存　F11 全画面',
      tapLine: '下のキーで入力、一覧は項目をタップして選択',
      turnHint: '横向きにすると文字が大きくなります',
      cannotOpen: 'ifsdraw を起動できません。このページは Web サーバーから開いてください。',
      cannotStart: 'ifsdraw を起動できませんでした。',
      saveFailed: '画像を保存できませんでした',
      rateIgnored: (value) => `?rate=${value} は使えないため無視しました（1 秒あたりの点の数を 1 以上の整数で）`,
      keys: {
        backspace: '消去', enter: '決定', left: '左', up: '上', down: '下', right: '右',
        f1: '係数', f2: '2倍', f3: '終了', save: '保存', about: '説明', toggle: 'キー',
      },
      toggleTitle: 'キーの表示・非表示',
      aboutTitle: 'ifsdraw について',
      about: [
        '反復関数系（IFS）のアトラクタを、ランダムな反復で点を打って描きます。',
        'まず 1 を押すとデモの一覧です。矢印（または項目のタップ）で選んで 決定、始点を入力して 決定 で描き始めます。' +
            '2 では変換の係数を自分で入力します。',
        '描いている間は F1 で係数の入力へ戻り、F2 で2倍に拡大し、F3 で終了してメニューに戻ります。' +
            '保存 で今の画像を PNG で保存します。',
      ],
      close: '閉じる（タップか Esc）',
    },
    en: {
      keysLine: 'Type digits and . - + e , ; Backspace erases, Return accepts, arrow keys choose.  ' +
                'F2 zoom ×2  F3 quit  F1 new coefficients  Ctrl+S save the picture  F11 full screen',
      tapLine: 'Type with the keys below; tap an item of the list to choose it',
      turnHint: 'Turn the phone on its side for larger text',
      cannotOpen: 'ifsdraw cannot start here: open this page from a web server.',
      cannotStart: 'ifsdraw could not start.',
      saveFailed: 'The picture could not be saved',
      rateIgnored: (value) => `Ignored ?rate=${value}: give the points a second as a whole number, 1 or more`,
      keys: {
        backspace: 'erase', enter: 'accept', left: 'left', up: 'up', down: 'down', right: 'right',
        f1: 'edit', f2: 'zoom ×2', f3: 'quit', save: 'Save', about: 'About', toggle: 'Keys',
      },
      toggleTitle: 'Show or hide the keys',
      aboutTitle: 'About ifsdraw',
      about: [
        'Draws the attractors of iterated function systems (IFS) by random iteration, one point after another.',
        'Press 1 first for the demonstrations: choose one with the arrows (or tap it), accept, type a start ' +
            'point and accept to draw. Press 2 to type the coefficients of your own maps.',
        'While it draws, F1 goes back to the coefficients, F2 zooms by two and F3 quits to the menu. ' +
            'Save keeps the picture as a PNG file.',
      ],
      close: 'Close (tap or Esc)',
    },
  };

  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  const japanese = String(languages[0] || '').toLowerCase().startsWith('ja');
  self.ifsdraw = self.ifsdraw || {};
  self.ifsdraw.texts = japanese ? kTexts.ja : kTexts.en;
  self.ifsdraw.language = japanese ? 'ja' : 'en';
})();
