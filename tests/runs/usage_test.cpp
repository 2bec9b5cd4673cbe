// The program's answers to --help, -h and --version, and the usage error
// that any other command line is.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/whole_run.hpp"

namespace {

// Put in ULTIMA.DAT before every run made through run_with. It differs from "1 -3 2 ", which a
// finished run on the quadratic writes, so finding it unchanged shows that the program ended
// before it wrote any coefficients. Keep the two texts different, or those checks would prove
// nothing.
const std::string earlier = "1 2 3 ";

// Runs the program over the earlier file with the given arguments. The input defaults to a
// complete dialogue even where none should start: a program that wrongly began one could then
// finish it and replace the file, which the callers' checks on the file, the output and the
// prompts would show. A null before_exec leaves the process as it is.
RunResult run_with(const std::vector<std::string>& arguments, const std::string& input = quadratic_input,
                   std::function<void()> before_exec = nullptr)
{
    RunSetup setup;
    setup.arguments = arguments;
    setup.before_exec = std::move(before_exec);
    return run_program(input, earlier, setup);
}

// Columns of a line of UTF-8 text: every byte but the continuation bytes.
size_t columns(const std::string& line)
{
    // Counts the bytes that begin a character, which is the width only while each character takes
    // one column, as the Portuguese letters here do. "não" is 4 bytes, 6E C3 A3 6F: A3 & C0 is 80
    // and is passed over, C3 & C0 is C0 and counts, which gives 3.
    size_t n = 0;
    for (unsigned char c : line)
        n += (c & 0xC0) != 0x80;
    return n;
}

TEST(Usage, HelpIsWrittenAloneAndTheRunNeverStarts)
{
    for (const char* ask : {"--help", "-h"}) {
        RunResult run = run_with({ask});
        // With a start position of 0, rfind can match only at the very beginning, so 0 means that
        // the output starts with the usage line and anything else gives npos.
        EXPECT_EQ(run.out.rfind("Uso: raiz [--todas | -t | --lote | -l] [--help | -h | --version]\n\n", 0),
                  0u)
            << ask << run.out;
        EXPECT_EQ(run.err, "") << ask;
        EXPECT_EQ(run.status, 0) << ask;
        EXPECT_EQ(run.file, earlier) << ask << ": the earlier ULTIMA.DAT must stay";
    }
    // The loop looks only at the first lines; this holds the short and the long form to the same
    // text down to the last byte.
    EXPECT_EQ(run_with({"-h"}).out, run_with({"--help"}).out);
}

// The help as it stands, whole: any change to it is made here too. Its last
// lines name the manual as the tested program's system has it.
const std::string help_body =
    "Uso: raiz [--todas | -t | --lote | -l] [--help | -h | --version]\n"
    "\n"
    "Acha uma raiz de um polinômio de coeficientes complexos. Pergunta o grau\n"
    "e cada coeficiente, do termo de maior grau ao termo constante, um por\n"
    "linha; grava os coeficientes em ULTIMA.DAT, lista o polinômio e procura\n"
    "a raiz pelo método de Laguerre (pelo de Muller quando ele falha), em\n"
    "precisão estendida de 80 bits. Por exemplo, z² - 3z + 2:\n"
    "  printf '2\\n1\\n-3\\n2\\n' | raiz\n"
    "\n"
    "Um coeficiente tem parte real e parte imaginária (marcada por i), em\n"
    "qualquer ordem, cada uma um número com ponto decimal ou uma fração:\n"
    "  3   -2.5   3-2i   2i-3   i   -i   1/3+2/3i   -1/2\n"
    "Espaços são ignorados e uma linha vazia vale 0. Não há expoente (1e-3 é\n"
    "lido -3) e a vírgula não é ponto decimal (1,5 é lido 1): confira a\n"
    "listagem antes de confiar na raiz.\n"
    "\n"
    "Com --todas (-t), o mesmo diálogo dá todas as raízes numa tabela, cada\n"
    "uma com o raio de um disco que a contém com certeza e os algarismos que\n"
    "o raio garante; uma raiz múltipla vem numa linha só, com a sua\n"
    "multiplicidade. Cada linha é então lida inteira, com expoente e vírgula\n"
    "decimal (2,5e-3), ou recusada e pedida de novo (x, ^, j, parênteses, um\n"
    "segundo número, uma linha vazia). Por exemplo, z³ - 6z² + 11z - 6:\n"
    "  printf '3\\n1\\n-6\\n11\\n-6\\n' | raiz --todas\n"
    "\n"
    "Com --lote (-l), para scripts: lê da entrada padrão um polinômio por\n"
    "linha e escreve todas as raízes de cada um. A linha traz os\n"
    "coeficientes, do termo de maior grau ao constante, separados por\n"
    "espaços (1 0 -2 -5), ou a soma dos termos em x ou z (x^3 - 2x - 5,\n"
    "(1-2i)z^2 + z - i). Linhas vazias e começadas por # são ignoradas. Cada\n"
    "raiz é uma linha de campos separados por tabulação: a linha da entrada,\n"
    "o índice, a parte real, a parte imaginária, o raio e a multiplicidade.\n"
    "  printf 'x^2 - 2\\n' | raiz --lote\n"
    "\n"
    "Código de saída: 0 quando uma raiz (com --todas, a tabela) é mostrada;\n"
    "1 quando a execução para com uma mensagem (grau inválido, fim da\n"
    "entrada, memória insuficiente, divisão por zero, raiz não encontrada,\n"
    "erro de ponto flutuante, saída não escrita); 2 quando a linha de\n"
    "comando tem uma opção desconhecida ou um argumento a mais. Com --lote:\n"
    "0 quando todas as linhas são resolvidas; 1 quando alguma é recusada (a\n"
    "mensagem diz a linha e a coluna) ou a saída não é escrita.\n"
    "\n";
const std::string help_manual_posix =
    "Manual: man raiz (em inglês); em português, man -L pt_BR raiz, num\n"
    "terminal com locale UTF-8 (por exemplo, LANG=C.UTF-8 man -L pt_BR raiz).\n";
const std::string help_manual_windows =
    "Manual: LEIAME.txt (em português) e README.txt (em inglês), na pasta\n"
    "do raiz.exe.\n";

TEST(Usage, HelpIsTheWholeTextWithTheSystemsManual)
{
    // Chosen by the system of the program under test, not of this harness, which may be a Linux
    // one that starts the Windows build through Wine.
    const std::string& manual = RAIZ_PROGRAM_ON_WINDOWS ? help_manual_windows : help_manual_posix;
    EXPECT_EQ(run_with({"--help"}).out, help_body + manual);
}

TEST(Usage, HelpSaysHowToTypeACoefficientAndWhatTheStatusesMean)
{
    std::string help = run_with({"--help"}).out;
    // Some of these span a line break or need one before them ("1e-3 é\nlido -3", "\n1 quando"),
    // so wrapping the help's paragraphs anew can fail here with no word changed.
    for (const char* told : {"ULTIMA.DAT", "1/3+2/3i", "3-2i", "-1/2", "1,5 é lido 1", "1e-3 é\nlido -3",
                             "Código de saída: 0", "\n1 quando", "; 2 quando", "--todas (-t)", "Manual: "})
        EXPECT_NE(help.find(told), std::string::npos) << told;
    // getline drops the newline, so the limit of 76 is on the text alone. It is taken in columns
    // because an accented letter has two bytes and would make a line that fits look too long.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(columns(line), 76u) << line;
    EXPECT_EQ(help.back(), '\n');
}

TEST(Usage, VersionIsTheProjectsOwn)
{
    RunResult run = run_with({"--version"});
    // The compiler joins the three literals, so RAIZ_VERSION has to expand to a string literal.
    EXPECT_EQ(run.out, "raiz " RAIZ_VERSION "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.file, earlier);
}

TEST(Usage, LostHelpIsTheOutputStop)
{
    // Every write to /dev/full fails for lack of space. Put in the place of standard output before
    // the program starts, it makes the help impossible to deliver, which must give a message on
    // standard error and status 1 instead of a silent success.
    RunResult run = run_with({"--help"}, quadratic_input, [] { dup2(open("/dev/full", O_WRONLY), 1); });
    EXPECT_EQ(run.err, output_lost);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.file, earlier);
}

// The options are read as command-line tools read them: a long option may
// be shortened, short ones joined, and the first of --help and --version is
// answered.
TEST(Usage, OptionsReadAsCommandLineToolsReadThem)
{
    const std::string help = run_with({"--help"}).out;
    const std::string version = run_with({"--version"}).out;
    // A mode given before the request (-l, --todas, joined as in -lh) must not start that mode:
    // the help or the version is still all that comes out.
    struct Row {
        std::vector<std::string> arguments;
        // A reference to one of the two texts above, so that the rows do not each carry a copy of
        // the long help.
        const std::string& out;
    } rows[] = {
        {{"--he"}, help},           {{"--v"}, version},        {{"-hh"}, help},
        {{"-h", "--version"}, help}, {{"--version", "-h"}, version},
        {{"--lote", "--help"}, help}, {{"-l", "--version"}, version}, {{"-lh"}, help},
        {{"--todas", "--help"}, help}, {{"-th"}, help}, {{"-t", "--version"}, version},
    };
    for (const Row& row : rows) {
        // Failures are labelled with the first argument alone, so every row needs at least one.
        RunResult run = run_with(row.arguments);
        EXPECT_EQ(run.out, row.out) << row.arguments[0];
        EXPECT_EQ(run.err, "") << row.arguments[0];
        EXPECT_EQ(run.status, 0) << row.arguments[0];
        EXPECT_EQ(run.file, earlier) << row.arguments[0];
    }
}

// Anything else is refused before the run starts: one line naming what was
// refused, the hint, status 2, nothing on standard output and the earlier
// ULTIMA.DAT untouched. An argument the program does not take used to be
// ignored, which hid typos.
TEST(Usage, AnyOtherCommandLineIsAUsageError)
{
    const std::string hint = "Use raiz --help.\n";
    // Several rows fix that the whole command line is checked before anything is answered: in -hv
    // the unknown v wins over the h before it, and "--help x" is refused for its x. A lone "-" and
    // an empty string count as arguments, not as options, and so does -h once "--" has ended the
    // options.
    struct Row {
        std::vector<std::string> arguments;
        // The first line of the message only; the hint, the same for every row, is added in the
        // comparison.
        std::string err;
    } rows[] = {
        {{"--ajuda"}, "raiz: opção desconhecida: \"--ajuda\"\n"},
        {{"--versão=2"}, "raiz: opção desconhecida: \"--versão=2\"\n"},
        {{"-H"}, "raiz: opção desconhecida: \"-H\"\n"},
        {{"-hv"}, "raiz: opção desconhecida: \"-v\"\n"},
        {{"--help=1"}, "raiz: a opção --help não aceita argumento\n"},
        {{"--version=1"}, "raiz: a opção --version não aceita argumento\n"},
        {{"--lote=1"}, "raiz: a opção --lote não aceita argumento\n"},
        {{"--todas", "--lote"}, "raiz: --todas e --lote não se combinam\n"},
        {{"-lt"}, "raiz: --todas e --lote não se combinam\n"},
        {{"--todas=1"}, "raiz: a opção --todas não aceita argumento\n"},
        {{"-t", "x"}, "raiz: argumento inesperado: \"x\"\n"},
        {{"-lv"}, "raiz: opção desconhecida: \"-v\"\n"},
        {{"--lote", "arquivo"}, "raiz: argumento inesperado: \"arquivo\"\n"},
        {{"-"}, "raiz: argumento inesperado: \"-\"\n"},
        {{""}, "raiz: argumento inesperado: \"\"\n"},
        {{"arquivo", "--help"}, "raiz: argumento inesperado: \"arquivo\"\n"},
        {{"--help", "x"}, "raiz: argumento inesperado: \"x\"\n"},
        {{"--", "-h"}, "raiz: argumento inesperado: \"-h\"\n"},
    };
    for (const Row& row : rows) {
        RunResult run = run_with(row.arguments);
        EXPECT_EQ(run.err, row.err + hint) << row.arguments[0];
        EXPECT_EQ(run.out, "") << row.arguments[0];
        // Kept apart from 1, the status of a run that stops with a message, so that a script can
        // tell a mistyped command from a failed run.
        EXPECT_EQ(run.status, 2) << row.arguments[0];
        EXPECT_EQ(run.file, earlier) << row.arguments[0];
    }
}

// `--` alone ends the options and leaves the dialogue.
TEST(Usage, DoubleDashAloneStartsTheDialogue)
{
    RunResult plain = run_with({});
    RunResult run = run_with({"--"});
    // Without this, two runs that failed in the same way would agree in the comparisons below.
    ASSERT_EQ(plain.status, 0);
    bool bad = false, plain_bad = false;
    // The time shown can differ from one run to the next, so both outputs are compared with it
    // masked.
    EXPECT_EQ(mask_time(run.out, bad), mask_time(plain.out, plain_bad));
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(run.status, 0);
    // The quadratic's own coefficients in place of the earlier text: the dialogue really ran and
    // wrote its file.
    EXPECT_EQ(run.file, "1 -3 2 ");
}

} // namespace
