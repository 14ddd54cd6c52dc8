// The page's own words in Japanese and in English, and the language the
// reader chose. The screen shows the program's words in Japanese unless the
// reader chose English (?lang=en, or the language key, which the page
// remembers); until a choice is made, the page's own words follow the
// browser's first language. ifsdraw.texts always holds the words of the
// language in use: ifsdraw.useLanguage switches them in place.
'use strict';
(function() {
  // The program's reasons for refusing a picture or a link, by the name of
  // their code, in Japanese; the others keep the program's English.
  const kReasons = {
    LinkUnknownKind: (args) => `このプログラムの知らない形式のリンクです（${args[0]}）`,
    LinkDamagedOrShort: 'リンクが壊れているか、途中で切れています',
    LinkDamaged: 'リンクが壊れています',
    LinkDamagedKeys: 'リンクが壊れています',
    LinkTooLong: 'リンクが長すぎます',
    NotLink: 'ifsdraw のリンクではありません',
    MomentNotItsKeys: '記録された時点がキーの記録と合いません',
    RerunsElsewhere: '記録された時点がキーの記録と合いません',
    RerunTooLong: (args) => `短く実行した結果が記録と合いません。${args[0]} ステップをすべて再実行して確かめる必要があります`,
    CheckTooLong: (args) => `記録を確かめるには ${args[0]} ステップをすべて再実行する必要があり、時間がかかりすぎます`,
    MomentDamaged: '時点の記録が壊れています',
    MomentCheckFails: '時点の記録が壊れています',
    MomentNotBase64: '時点の記録が壊れています',
    MomentDamagedBy: '時点の記録が壊れています',
    MomentCutShort: '時点の記録が途中で切れています',
    NoKeyScript: 'ifsdraw で保存した画像ではありません',
    NotPng: 'PNG ファイルではありません',
    FileCutShort: 'ファイルが途中で切れています',
    FileCutShortInChunk: 'ファイルが途中で切れています',
    ChunkDamaged: 'ファイルが壊れています',
    // Files of sets: the line and the entry, then what is wrong.
    CannotOpenFile: 'ファイルを開けません',
    CannotReadFile: 'ファイルを読めません',
    IfsAtLine: (args, cause) => `${args[0]} 行目: ${cause}`,
    IfsLeftOutAt: (args, cause) => `${args[0]} 行目: 「${args[1]}」は読み込みません: ${cause}`,
    IfsLeftOut: (args, cause) => `「${args[0]}」は読み込みません: ${cause}`,
    IfsEmpty: '空のファイルです',
    IfsTooLarge: 'ファイルが 64 MiB を超えています',
    IfsBinary: 'バイナリファイルです（変換の組のテキストではありません）',
    IfsFolder: 'フォルダーです（変換の組のファイルではありません）',
    IfsNoEntries: '項目がひとつもありません',
    IfsNoDrawableSet: '描ける変換の組がありません',
    IfsNothingToDraw: (args, cause) => `描ける変換の組がありません: ${cause}`,
    IfsNoEntryNamed: (args) => `「${args[0]}」という正しい項目はありません`,
    IfsOneMoreProblem: 'ほかに問題が 1 件あります',
    IfsMoreProblems: (args) => `ほかに問題が ${args[0]} 件あります`,
    IfsTooManyEntries: (args) => `項目が ${args[0]} を超えています。この項目から後は読み込みません`,
    IfsNoOpenBrace: '名前の後に「{」がありません',
    IfsNoCloseBrace: '「}」で閉じていません',
    IfsNoCloseBraceBeforeNext: '次の項目の前に「}」で閉じていません',
    IfsStrayCloseBrace: 'どの項目も閉じない「}」があります',
    IfsNumbersOutside: '項目の外に数があります（前に「名前 {」がありません）',
    IfsThreeD: '3D の項目です。描けるのは 2D の変換の組だけです',
    IfsLineOfOne: '数が 1 個の行です。変換は 6 個の数（a b c d e f）、重みをつけて 7 個です',
    IfsLineOf: (args) => `数が ${args[0]} 個の行です。変換は 6 個の数（a b c d e f）、重みをつけて 7 個です`,
    IfsLineOfThreeD: (args) => `数が ${args[0]} 個の行です。変換は 6 個の数（a b c d e f）、重みをつけて 7 個です` +
                               '（12 個か 13 個は 3D の変換）',
    IfsNegativeWeight: (args) => `負の重み ${args[0]} があります`,
    IfsNumberTooLong: (args) => `${args[0]} は数として長すぎます`,
    IfsNotNumber: (args) => `${args[0]} は数ではありません`,
    IfsNotFinite: (args) => `${args[0]} は有限の数ではありません`,
    IfsBeyondSingle: (args) => `${args[0]} は有限の数ではありません（単精度の範囲を超えています）`,
    IfsTooManyMaps: (args) => `変換が ${args[0]} 個あります。${args[1]} 個までです`,
    IfsNoMaps: '変換がひとつもありません',
    IfsSomeWeights: '重みのある変換とない変換があります',
    IfsZeroWeights: '重みがすべて 0 です',
    NoSetToExport: '書き出す変換の組が画面にありません',
    ExportNotFinite: (args) => `変換 ${args[0]} に有限でない数があります`,
  };

  // The reasons said in plainer words than the program's own English.
  const kPlainReasons = {
    NoKeyScript: 'This picture was not saved by ifsdraw',
    NotLink: 'this is not a link to ifsdraw',
  };

  // A reason the program sent ({code, args, cause}) in the program's
  // English, from the table of wordings it sent when it started.
  function reasonInEnglish(reason) {
    const table = (self.ifsdraw && self.ifsdraw.reasons) || [];
    const wording = table[reason.code];
    if (!wording) return `(${reason.code})`;
    if (kPlainReasons[wording.name]) return kPlainReasons[wording.name];
    return wording.english.replace(/\{(\*|\d+)\}/g, (slot, which) =>
        which === '*' ? (reason.cause ? reasonInEnglish(reason.cause) : '') : (reason.args[Number(which) - 1] || ''));
  }

  function reasonInJapanese(reason) {
    const table = (self.ifsdraw && self.ifsdraw.reasons) || [];
    const said = table[reason.code] && kReasons[table[reason.code].name];
    if (said === undefined) return reasonInEnglish(reason);
    return typeof said === 'function' ? said(reason.args, reason.cause ? reasonInJapanese(reason.cause) : '') : said;
  }

  const kTexts = {
    ja: {
      keysLine: '数字と . - + e , で入力、Backspace で消去、Return で決定、矢印キーで選択　' +
                'F2 2倍拡大　F3 終了　F1 係数の入力へ　Ctrl+S 画像を保存　Ctrl+O 画像を開く　' +
                'Ctrl+Shift+L リンクを共有　Ctrl+P ポスター　F11 全画面',
      tapLine: '下のキーで入力、一覧は項目をタップして選択',
      turnHint: '横向きにすると文字が大きくなります',
      cannotOpen: 'ifsdraw を起動できません。このページは Web サーバーから開いてください。',
      cannotStart: 'ifsdraw を起動できませんでした。',
      saveFailed: '画像を保存できませんでした',
      rateIgnored: (value) => `?rate=${value} は使えないため無視しました（1 秒あたりの点の数を 1 以上の整数で）`,
      opening: '開いています…',
      openingAt: (percent) => `開いています… ${percent}%`,
      cancelOpen: '中止',
      rerunOpen: 'すべて再実行',
      rerunOffer: '（「すべて再実行」で開けます。時間がかかります）',
      openCancelled: '開くのを中止しました',
      openedPicture: '画像を開きました。保存した時点から続けられます',
      openedLink: 'リンクを開きました',
      openedFresh: 'リンクを開きました。その時点までに描いた点はリンクに入っていません。描画はここから続きます',
      refused: (kind, reason) =>
          ({link: 'リンクを開けません: ', sets: '変換の組のファイルを開けません: '}[kind] || '画像を開けません: ') + reason,
      reason: reasonInJapanese,
      openedSets: '変換の組のファイルを開きました',
      openedSetsLeftOut: (leftOut) => `変換の組のファイルを開きました。読み込まなかった項目: ${leftOut}`,
      exported: (name) => `${name} に書き出しました`,
      notExported: (reason) => `書き出せませんでした: ${reason}`,
      setsTitle: 'ifsdraw に付いている変換の組を開く',
      exportTitle: '画面の変換の組を .ifs ファイルに書き出す',
      posterPreparing: 'ポスターを準備しています…（Esc で中止）',
      posterDrawing: (size, percent, seconds) =>
          `ポスター ${size} を作成中 ${percent}%` + (seconds === null ? '' : ` 残り約 ${seconds} 秒`) +
          '（Esc か Ctrl+P で中止）',
      posterEncoding: (size) => `ポスター ${size} を PNG にしています…`,
      posterSaved: (name) => `ポスター ${name} を保存しました`,
      posterCancelled: 'ポスターを中止しました',
      posterCancel: 'ポスター中止',
      posterTooLarge: (size, needed, cap, largest) =>
          `${size} のポスターには ${needed} MiB のメモリが必要ですが、この端末で使えるのは ${cap} MiB です。` +
          (largest ? `作れる大きさは ${largest} までです` : 'この端末ではポスターを作れません'),
      posterNoMemory: 'ブラウザーがポスターに必要なメモリを確保できませんでした。小さいサイズで試してください',
      posterRefused: (reason) => 'ポスターを作れません: ' + reason,
      posterFailed: 'ポスターの作成に失敗しました',
      tooLarge: (mib) => `ファイルが大きすぎます（${mib} MiB まで）`,
      notPng: 'PNG ファイルではありません',
      emptyFile: '空のファイルです',
      folder: 'フォルダーです。PNG 画像を1枚選んでください',
      unreadable: 'ファイルを読めませんでした',
      oneAtATime: '画像は1枚ずつ開いてください',
      tooMany: '開くのを待っているものが多すぎます。前のものが開くまでお待ちください',
      shared: 'リンクを共有しました',
      copied: 'リンクをクリップボードにコピーしました',
      inAddress: 'リンクはアドレス欄にあります',
      notExact: '（この時点までに描いた点はリンクに入っていません。描画はここから続きます）',
      saved: (name) => `${name} を保存しました`,
      asks: {
        menu: '1 = デモ、2 = 自分で変換を作る',
        selection: '矢印キー（または項目のタップ）でデモを選び、決定（Return）',
        count: '変換の個数を 1 から 5 の数で入力して 決定（Return）',
        field: (map, letter) => `変換 ${map} の ${letter} を入力して 決定（Return）　` +
                                'x′ = A·x + B·y + P、y′ = C·x + D·y + Q',
        startPoint: '描き始める点を x,y の形で入力して 決定（例: 0,0）',
        drawing: '描画中: F2 拡大、F1 変換を変える、F3 メニューへ',
        editing: '描画中: 変換や表示をドラッグ、ホイールで拡大縮小、Ctrl+Z 戻す、Ctrl+F 全体（キーは「説明」に）　' +
                 'F2 拡大、F1 変換を変える、F3 メニューへ',
        editingByTouch: '描画中: 変換や表示をドラッグ、2 本指でつまんで拡大縮小、下の「戻す」「全体」キー　' +
                        'F2 拡大、F1 変換を変える、F3 メニューへ',
        overflow: 'どれかキーを押すとメニューに戻ります。「元に戻す」で、あふれる前の描画に戻ります',
      },
      highlighted: (name) => `選択中: ${name}`,
      languageTip: 'ブラウザーの言語に合わせて日本語で表示しています。このキー（English）で英語に切り替えます',
      overflowUndo: '元に戻す',
      why: {
        count: '入力が受け付けられませんでした: 1 から 5 の数を入力してください',
        field: '入力が受け付けられませんでした: 数を 1 つ入力してください（例: 0.5、-1e-2）',
        startPoint: '入力が受け付けられませんでした: 数を 2 つ、x,y の形で入力してください（例: 0,0）',
      },
      help: {field: (map, letter) => `変換 ${map} の ${letter}`},
      languageKey: 'English',
      languageTitle: 'Show the program in English',
      canvasLabel: 'ifsdraw の画面',
      readerLabel: '画面の文字',
      noLink: 'この時点へのリンクは作れません（キーが多すぎて記録しきれませんでした）',
      keys: {
        backspace: '消去', enter: '決定', left: '左', up: '上', down: '下', right: '右',
        f1: '係数', f2: '2倍', f3: '終了', save: '保存', open: '開く', share: '共有', poster: 'ポスター', about: '説明',
        sets: '作例', export: '書出', undo: '戻す', redo: 'やり直し', fit: '全体', Tab: 'Tab',
        add: '変換追加', remove: '変換削除',
        toggle: 'キー',
      },
      edits: {
        weight: (map, value) => `重み ${value}`,
        notNumber: (text) => `「${text}」は数ではありません（例: 0.5、-1e-2）`,
        clamped: (map, letter, asked, shown) => `変換 ${map} の ${letter} は ${asked} にできないため ${shown} にしました`,
        runaway: (map) => `変換 ${map} はそのままです: そうすると点が発散して描けなくなります`,
        runawayView: '表示はそのままです: そうすると点の位置があふれて描けなくなります',
        hint: 'ドラッグ: 中で移動、x・y の角で列、↻ か Shift で回転　Ctrl+Z 戻す　Ctrl+F 全体　Ctrl+M 表示　' +
              'Ctrl+] 次の変換　ほかのキーは「説明」に',
        hintByTouch: 'ドラッグ: 中で移動、x・y の角で列、↻ で回転・拡大縮小　2 本指: 表示の拡大縮小と移動',
        weights: '重み:',
        even: '均等',
        byArea: '面積比',
      },
      toggleTitle: 'キーの表示・非表示',
      aboutTitle: 'ifsdraw について',
      about: [
        '反復関数系（IFS）のアトラクタを、ランダムな反復で点を打って描きます。',
        'まず 1 を押すとデモの一覧です。矢印（または項目のタップ）で選んで 決定、始点を入力して 決定 で描き始めます。' +
            '2 では変換の係数を自分で入力します。',
        '描いている間は F1 で係数の入力へ戻り、F2 で2倍に拡大し、F3 で終了してメニューに戻ります。' +
            '保存 で今の画像を PNG で保存します。ポスター（Ctrl+P）は今の範囲を印刷用の大きさ（幅 3840）で描き、' +
            'レシピ入りの PNG で保存します。作れる大きさは端末のメモリ次第で、足りないときはその旨と作れる大きさを表示します。',
        '開く（または画像をページにドロップ）で保存した画像をその時点から続けられます。共有 で今の時点へのリンクを作ります。',
        '開く では .ifs ファイル（変換の組の集まり）も開けます。作例 で ifsdraw に付いている変換の組を開き、' +
            '書出 で画面の変換の組を .ifs ファイルに書き出します。',
        '変換は x′ = A·x + B·y + P、y′ = C·x + D·y + Q です。係数は変換ごとに A、B、P、C、D、Q の順に入力します。',
        '描いている間は、描画領域にポインターを置くか描画をタップするか Ctrl+M で、各変換を単位正方形の像（平行四辺形）として表示します。' +
            '平行四辺形の中をドラッグすると変換が移動し（P、Q）、角 x をドラッグすると A と C、角 y では B と D が変わります。' +
            '角 ↻ を（または Shift を押しながら）ドラッグすると w(0,0) を中心に回転・拡大縮小します。' +
            '何もない所のドラッグで表示を動かし、ホイール、ダブルタップ、2 本指のピンチで 2 倍ずつ拡大・縮小します（2 本指は表示も動かします）。' +
            '左の係数の表の値をタップするとその値だけを入力できます（Return で決定、Esc で中止）。重みのラベルをタップすると重みを入力でき、均等・面積比も選べます。',
        'キー: Ctrl+Z 元に戻す、Ctrl+Shift+Z か Ctrl+Y やり直し、Ctrl+F 全体を表示、Ctrl+= / Ctrl+- 拡大・縮小、' +
            'Ctrl+矢印 表示を動かす、Ctrl+M 変換の表示・非表示、Ctrl+] / Ctrl+[ 次・前の変換を選ぶ、' +
            'Ctrl+Shift+矢印 選んだ変換を 0.01 動かす、Ctrl+. / Ctrl+, 右・左に 5 度回す、' +
            'Ctrl+Shift+. / Ctrl+Shift+, 1.1 倍・1/1.1 倍、Ctrl+D 変換を複製、Ctrl+Delete 変換を削除、' +
            'Ctrl+U / Ctrl+Shift+U 重みを 0.05 増やす・減らす、Ctrl+G 重みを均等に、Ctrl+B 重みを面積比に。' +
            '係数の入力中は Tab で表示中の値のまま次へ、Shift+Tab で 1 つ戻ります。',
        'Tab キーで画面のキー、説明、言語のキーに移り、Enter か Space で押せます。',
      ],
      close: '閉じる（タップか Esc）',
    },
    en: {
      keysLine: 'Type digits and . - + e , ; Backspace erases, Return accepts, arrow keys choose.  ' +
                'F2 zoom ×2  F3 quit  F1 new coefficients  Ctrl+S save the picture  Ctrl+O open one  ' +
                'Ctrl+Shift+L share a link  Ctrl+P poster  F11 full screen',
      tapLine: 'Type with the keys below; tap an item of the list to choose it',
      turnHint: 'Turn the phone on its side for larger text',
      cannotOpen: 'ifsdraw cannot start here: open this page from a web server.',
      cannotStart: 'ifsdraw could not start.',
      saveFailed: 'The picture could not be saved',
      rateIgnored: (value) => `Ignored ?rate=${value}: give the points a second as a whole number, 1 or more`,
      opening: 'Opening…',
      openingAt: (percent) => `Opening… ${percent}%`,
      cancelOpen: 'Cancel',
      rerunOpen: 'Re-run all',
      rerunOffer: ' (Re-run all opens it, however long that takes)',
      openCancelled: 'Stopped opening it',
      openedPicture: 'Opened the picture: go on from where it was saved',
      openedLink: 'Opened the link',
      openedFresh: 'Opened the link: the points drawn before its moment are not in it; the drawing goes on from here',
      refused: (kind, reason) =>
          ({link: 'Cannot open the link: ', sets: 'Cannot open the file of sets: '}[kind] || 'Cannot open the picture: ') +
          reason,
      reason: reasonInEnglish,
      openedSets: 'Opened the file of sets',
      openedSetsLeftOut: (leftOut) => `Opened the file of sets; left out: ${leftOut}`,
      exported: (name) => `Exported ${name}`,
      notExported: (reason) => `Could not export: ${reason}`,
      setsTitle: 'Open the sets that come with ifsdraw',
      exportTitle: 'Export the set on screen as a .ifs file',
      posterPreparing: 'Preparing the poster… (Esc cancels)',
      posterDrawing: (size, percent, seconds) =>
          `Drawing the ${size} poster: ${percent}%` + (seconds === null ? '' : `, about ${seconds} s left`) +
          ' (Esc or Ctrl+P cancels)',
      posterEncoding: (size) => `Making the ${size} poster's PNG…`,
      posterSaved: (name) => `Saved the poster ${name}`,
      posterCancelled: 'Poster cancelled',
      posterCancel: 'Cancel poster',
      posterTooLarge: (size, needed, cap, largest) =>
          `A ${size} poster needs ${needed} MiB of memory; this device allows ${cap} MiB. ` +
          (largest ? `It can make posters up to ${largest}` : 'It cannot make a poster'),
      posterNoMemory: 'The browser could not give the poster the memory it needs: try a smaller size',
      posterRefused: (reason) => 'No poster: ' + reason,
      posterFailed: 'The poster could not be made',
      tooLarge: (mib) => `the file is too large (${mib} MiB at most)`,
      notPng: 'this is not a PNG file',
      emptyFile: 'the file is empty',
      folder: 'this is a folder: choose one PNG picture',
      unreadable: 'the file could not be read',
      oneAtATime: 'one picture at a time',
      tooMany: 'too many are waiting to be opened: wait for the ones before it',
      shared: 'Shared the link',
      copied: 'Copied the link to the clipboard',
      inAddress: 'The link is in the address bar',
      notExact: ' (the points drawn before this moment are not in the link; the drawing goes on from here)',
      saved: (name) => `Saved ${name}`,
      asks: {
        menu: '1 = demos, 2 = your own maps',
        selection: 'Choose a demo with the arrow keys (or tap it), then accept (Return)',
        count: 'How many maps? Type a number from 1 to 5, then accept (Return)',
        field: (map, letter) => `Map ${map}: type its value ${letter}, then accept (Return).  ` +
                                'x′ = A·x + B·y + P, y′ = C·x + D·y + Q',
        startPoint: 'Type the start point as x,y (for example 0,0), then accept (Return)',
        drawing: 'Drawing: F2 zoom, F1 change the maps, F3 menu',
        editing: 'Drawing: drag the maps or the plane, the wheel zooms, Ctrl+Z undo, Ctrl+F fit (About lists the ' +
                 'keys).  F2 zoom, F1 change the maps, F3 menu',
        editingByTouch: 'Drawing: drag a map or the plane, pinch with two fingers to zoom, Undo and Fit below.  ' +
                        'F2 zoom, F1 change the maps, F3 menu',
        overflow: 'Any key goes back to the main menu; Undo takes back what overflowed and goes on drawing',
      },
      highlighted: (name) => `Highlighted: ${name}`,
      languageTip: 'Shown in English, as your browser prefers: this key (日本語) shows it in Japanese',
      overflowUndo: 'Undo',
      why: {
        count: 'Not taken: type a number from 1 to 5',
        field: 'Not taken: type one number (for example 0.5 or -1e-2)',
        startPoint: 'Not taken: type two numbers as x,y (for example 0,0)',
      },
      help: {field: (map, letter) => `${letter} of map ${map}`},
      languageKey: '日本語',
      languageTitle: 'プログラムを日本語で表示',
      canvasLabel: 'The ifsdraw screen',
      readerLabel: 'The text on the screen',
      noLink: 'No link can be made to this moment: the session took too many keys to keep',
      keys: {
        backspace: 'erase', enter: 'accept', left: 'left', up: 'up', down: 'down', right: 'right',
        f1: 'edit', f2: 'zoom ×2', f3: 'quit', save: 'Save', open: 'Open', share: 'Share', poster: 'Poster',
        about: 'About', sets: 'Sets', export: 'Export', undo: 'Undo', redo: 'Redo', fit: 'Fit', Tab: 'Tab',
        add: 'Add map', remove: 'Remove map',
        toggle: 'Keys',
      },
      edits: {
        weight: (map, value) => `weight ${value}`,
        notNumber: (text) => `"${text}" is not a number (for example 0.5 or -1e-2)`,
        clamped: (map, letter, asked, shown) => `${letter} of map ${map} cannot be ${asked}: it is ${shown}`,
        runaway: (map) => `Map ${map} stays as it was: that change would make its points run away`,
        runawayView: 'The view stays as it was: that change would make the drawing overflow',
        hint: 'Drag: inside moves, corners x and y set the columns, ↻ or Shift turns.  Ctrl+Z undo  Ctrl+F fit  ' +
              'Ctrl+M maps  Ctrl+] next map  (About lists every key)',
        hintByTouch: 'Drag: inside moves, corners x and y set the columns, ↻ turns and scales.  Two fingers: ' +
                     'zoom and move the view',
        weights: 'Weights:',
        even: 'even',
        byArea: 'by area',
      },
      toggleTitle: 'Show or hide the keys',
      aboutTitle: 'About ifsdraw',
      about: [
        'Draws the attractors of iterated function systems (IFS) by random iteration, one point after another.',
        'Press 1 first for the demonstrations: choose one with the arrows (or tap it), accept, type a start ' +
            'point and accept to draw. Press 2 to type the coefficients of your own maps.',
        'While it draws, F1 goes back to the coefficients, F2 zooms by two and F3 quits to the menu. ' +
            'Save keeps the picture as a PNG file. Poster (Ctrl+P) draws the view at print size (3840 wide) ' +
            'and saves it as a PNG that carries its recipe; how large a poster can be depends on the device\'s ' +
            'memory, and the page says so when it is short, with the largest size it can make.',
        'Open (or drop a picture on the page) goes on from where a saved picture was taken; Share makes a link ' +
            'to this moment.',
        'Open takes .ifs files (collections of transform sets) too. Sets opens the sets that come with ifsdraw, ' +
            'and Export saves the set on screen as a .ifs file.',
        'Each map is x′ = A·x + B·y + P, y′ = C·x + D·y + Q. The form asks for each map\'s values in the order ' +
            'A, B, P, then C, D, Q.',
        'While it draws, each map shows as the image of the unit square, a parallelogram, when the pointer is ' +
            'over the drawing, after a tap on it, or with Ctrl+M. Drag inside one to move the map (P, Q); drag its ' +
            'corner x to set A and C, its corner y to set B and D; on its corner ↻ (or with Shift) the drag turns and ' +
            'scales the map about w(0,0). Drag the empty plane to pan; the wheel, a double tap and a pinch zoom by ' +
            'two, and two fingers move the view. Tap a value of the table on the left to type just that value (Return takes it, Esc drops it); tap ' +
            'a weight to type it, or to make the weights even or by area.',
        'Keys: Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo, Ctrl+F fit, Ctrl+= / Ctrl+- zoom in / out, ' +
            'Ctrl+arrows pan, Ctrl+M show or hide the maps, Ctrl+] / Ctrl+[ choose the next / previous map, ' +
            'Ctrl+Shift+arrows move the chosen map by 0.01, Ctrl+. / Ctrl+, turn it 5 degrees clockwise / ' +
            'counter-clockwise, Ctrl+Shift+. / Ctrl+Shift+, scale it by 1.1 / 1/1.1, Ctrl+D add a copy of it, ' +
            'Ctrl+Delete remove it, Ctrl+U / Ctrl+Shift+U raise / lower its weight by 0.05, Ctrl+G even weights, ' +
            'Ctrl+B weights by area. On the coefficient form, Tab keeps the value shown and goes on; Shift+Tab ' +
            'goes back one.',
        'Tab reaches the keys, About and the language key; Enter or Space presses them.',
      ],
      close: 'Close (tap or Esc)',
    },
  };

  // The reader's own language: the browser's first preference where it is
  // Japanese or English, English for any other.
  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  const browserLanguage = String(languages[0] || '').toLowerCase().startsWith('ja') ? 'ja' : 'en';

  // The reader's choice: ?lang=en|ja, else the one the page remembers.
  function chosenLanguage() {
    const asked = new URLSearchParams(location.search).get('lang');
    if (asked === 'en' || asked === 'ja') return asked;
    try {
      const kept = localStorage.getItem('ifsdraw-lang');
      if (kept === 'en' || kept === 'ja') return kept;
    } catch (error) {}
    return null;
  }

  const texts = {};
  self.ifsdraw = self.ifsdraw || {};
  const ifsdraw = self.ifsdraw;
  ifsdraw.texts = texts;
  ifsdraw.textsIn = (language) => kTexts[language];
  ifsdraw.browserLanguage = browserLanguage;
  ifsdraw.chosenLanguage = chosenLanguage();
  // The screen speaks the reader's language from the start: the one chosen,
  // else the browser's.
  ifsdraw.screenLanguage = ifsdraw.chosenLanguage || browserLanguage;

  // The page's words in `language` ('ja' or 'en'), in place.
  ifsdraw.useLanguage = function(language) {
    for (const key of Object.keys(texts)) delete texts[key];
    Object.assign(texts, kTexts[language]);
    ifsdraw.language = language;
  };
  ifsdraw.useLanguage(ifsdraw.screenLanguage);

  // The reader chose `language`: kept for the next visit.
  ifsdraw.chooseLanguage = function(language) {
    ifsdraw.chosenLanguage = ifsdraw.screenLanguage = language;
    try {
      localStorage.setItem('ifsdraw-lang', language);
    } catch (error) {}
    ifsdraw.useLanguage(language);
  };

})();