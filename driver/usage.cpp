/*
 * Holds the fixed help and version texts and writes an answer in two parts. main pairs the help
 * with usage_manual, whose lines differ by system, and leaves the version with the default empty
 * tail. The texts are static arrays, so the pointers handed out stay valid for the whole run and
 * are not to be freed.
 */
#include "driver/usage.hpp"

#include <cstdio>

#include "driver/run.hpp"
#include "platform/console.hpp"

namespace {

// A doubled backslash leaves \n visible in the examples, for the shell's printf to expand; a
// single one ends a line of the help itself. In the first example 2 is the degree, and 1, -3 and 2
// are the coefficients, highest power first. The options named here must keep in step with
// options_read, and status 2 with usage_error_status.
constexpr char usage[] =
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

// The version is the project's, set once in CMake.
constexpr char version[] = "raiz " RAIZ_VERSION "\n";

} // namespace

const char* usage_help()
{
    return usage;
}

const char* usage_version()
{
    // RAIZ_VERSION has to be a quoted literal, since the compiler joins it to its neighbours.
    return version;
}

int usage_answer(const char* text, const char* tail)
{
    console_write(stdout, text);
    console_write(stdout, tail);
    // One check after both writes is enough: console_flush also tests the stream's error flag,
    // which stays set after an earlier failure.
    stop_if_output_lost();
    return 0;
}
