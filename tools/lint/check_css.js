// check_css.js FILE...: every style sheet parses, and every declaration names a known property
// with a value it accepts. One line per problem, "file:line:column: message"; exits 1 on any.
'use strict';
/* eslint-env node */
var fs = require('fs');
var csstree = require('css-tree');

var problems = 0;
function report(file, loc, message) {
  var at = loc ? loc.start.line + ':' + loc.start.column : '1:1';
  process.stdout.write(file + ':' + at + ': ' + message + '\n');
  problems += 1;
}

process.argv.slice(2).forEach(function (file) {
  var ast = csstree.parse(fs.readFileSync(file, 'utf8'), {
    positions: true,
    onParseError: function (error) {
      report(file, { start: { line: error.line, column: error.column } }, error.message);
    }
  });
  csstree.walk(ast, {
    visit: 'Declaration',
    enter: function (declaration) {
      if (declaration.property.startsWith('--')) return;
      var match = csstree.lexer.matchDeclaration(declaration);
      if (match.error) report(file, declaration.loc, match.error.message);
    }
  });
});
process.exit(problems ? 1 : 0);
