// Databases that cannot be used: each gives a clear code and message, is
// kept as the last error and in the error log, and is never written.
#include <sqlite3.h>

#include <string>

#include "outside/admin/company_admin.h"
#include "outside/business/qx_base_para_rotinas.h"
#include "outside/database/company_use.h"
#include "outside/database/outside_codes.h"
#include "outside/database/postgres_connection.h"
#include "outside_test_company.h"
#include "platform/file.h"
#include "platform/file_system.h"

namespace qx {
namespace {

class DatabaseRefusalTest : public OutsideTest {
 protected:
  ~DatabaseRefusalTest() override { SetFileSystemForTesting(nullptr); }
  // Initialises an object for the test company and expects code, with the
  // message (which must contain what) kept as the last error and logged: the
  // error files hold both once more than before, whatever earlier cases logged.
  void ExpectRefused(HRESULT code, const std::string& what) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%#X", static_cast<unsigned>(code));
    const auto vezes = [&](const std::string& texto) {
      const std::string log = ErrorFiles(DfFolder());
      size_t n = 0;
      for (size_t p = log.find(texto); p != std::string::npos; p = log.find(texto, p + 1)) ++n;
      return n;
    };
    const size_t codigos = vezes(hex), textos = vezes(what);
    CQXBaseParaRotinas rotinas;
    EXPECT_EQ(rotinas.Inicializa(kTestCompany, 1, 1), code);
    EXPECT_FALSE(rotinas.EstaInicializado());
    EXPECT_EQ(rotinas.GetUltimoHR(), code);
    EXPECT_NE(rotinas.GetErro().strMensagem.find(what), std::string::npos)
        << rotinas.GetErro().strMensagem;
    _REG_DF_ERROPS record;
    rotinas.GetErro().CopiarPara(&record);
    EXPECT_EQ(record.hr, code);
    EXPECT_STREQ(record.szEmpresa, kTestCompany);
    EXPECT_GT(vezes(hex), codigos) << ErrorFiles(DfFolder());
    EXPECT_GT(vezes(what), textos);
  }
};

TEST_F(DatabaseRefusalTest, DatabasesThatCannotServeAreRefusedAndLeftAlone) {
  CQXBaseParaRotinas rotinas;
  EXPECT_EQ(rotinas.Inicializa("NINGUEM", 1, 1), E_QXDF_EMPRESA_SEM_PASTA);
  EXPECT_NE(rotinas.GetErro().strMensagem.find("NINGUEM"), std::string::npos);

  MakeCompany();
  {
    auto db = Open();
    ASSERT_EQ(db->Execute("PRAGMA user_version = 99"), S_OK);
  }
  ExpectRefused(E_QXDF_BANCO_VERSAO_NOVA, "99");
  std::shared_ptr<SuiteDatabase> db;
  std::string message;
  EXPECT_EQ(SuiteDatabase::Open(DatabasePath(), SuiteDatabase::Mode::kCreate, &db, &message),
            E_QXDF_BANCO_VERSAO_NOVA);
  EXPECT_EQ(db, nullptr);

  const std::string garbage(4096, 'x');
  WriteText(DatabasePath(), garbage);
  ExpectRefused(E_QXDF_BANCO_INVALIDO, "n\xE3o \xE9 um banco de dados");
  EXPECT_EQ(ReadText(DatabasePath()), garbage);

  // An empty file: no company was ever made in it.
  WriteText(DatabasePath(), "");
  ExpectRefused(E_QXDF_BANCO_INVALIDO, "vazio");

  // Another program's SQLite database.
  std::filesystem::remove(DatabasePath());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ExpectRefused(E_QXDF_BANCO_INVALIDO, "do sistema");

  std::filesystem::remove(DatabasePath());
  ExpectRefused(E_QXDF_BANCO_INDISPONIVEL, kSuiteDatabaseName);
  EXPECT_FALSE(std::filesystem::exists(DatabasePath()));  // not created by a reader
}

// Locked by another program, being moved, or on a network file system: refused
// (the last with the way out), and served again once released.
TEST_F(DatabaseRefusalTest, AHeldDatabaseIsRefusedUntilReleased) {
  MakeCompany();
  SetSuiteBusyTimeoutForTesting(20);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE empresa SET nome = nome",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ExpectRefused(E_QXDF_BANCO_OCUPADO, "bloqueado");
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(CQXBaseParaRotinas().Inicializa(kTestCompany, 1, 1), S_OK);  // served again

  std::unique_ptr<CFile> alone;
  std::string message;
  ASSERT_EQ(HoldCompanyAlone(DfFolder(), &alone, &message), S_OK) << message;
  ExpectRefused(E_QXDF_EMPRESA_EM_USO, "sendo movida");
  alone.reset();
  EXPECT_EQ(CQXBaseParaRotinas().Inicializa(kTestCompany, 1, 1), S_OK);  // served again

  const FileSystemInfo nfs{"nfs4", "/mnt/escritorio", "rw,vers=4.2", true};
  SetFileSystemForTesting(&nfs);
  for (const std::string& what :
       {std::string("qxadmin empresa move ACME --postgresql"), DfFolder(), std::string("nfs4")}) {
    ExpectRefused(E_QXDF_BANCO_EM_REDE, what);
  }
}

// What the PostgreSQL of a company can refuse, each said with what to do.
class PostgresRefusalTest : public DatabaseRefusalTest {
 protected:
  PostgresRefusalTest() { backend_ = Backend::kPostgres; }
  void SetConnection(const std::string& value) {
    const std::string key = std::string(kCompaniesKey) + "\\" + kTestCompany;
    ASSERT_EQ(RegSetString(key, kConexaoPostgreSQL, value), ERROR_SUCCESS);
  }
};

TEST_F(PostgresRefusalTest, ConnectionValuesAndDatabasesThatCannotServeOrAreBusy) {
  MakeCompany();
  test::PrivatePostgres& cluster = test::PrivatePostgres::Get();
  const size_t options = connection_.find("options=") + 8;
  const std::string readOnly = connection_.substr(0, options) +
                               "'-cdefault_transaction_read_only=on " +
                               connection_.substr(options) + "'";
  const struct {
    std::string value;
    HRESULT code;
    const char* what;
  } cases[] = {
      {"host=servidor dbname", E_QXDF_BANCO_INDISPONIVEL, "n\xE3o \xE9 v\xE1lida"},
      {"nome com espa\xE7os", E_QXDF_BANCO_INDISPONIVEL, "pg_service.conf"},
      {"host=servidor dbname=acme password=segredo", E_QXDF_BANCO_INDISPONIVEL, "~/.pgpass"},
      {"postgresql://ostrel:segredo@servidor/acme", E_QXDF_BANCO_INDISPONIVEL, "~/.pgpass"},
      {"host=/nada/aqui dbname=acme connect_timeout=2", E_QXDF_BANCO_INDISPONIVEL, "pg_hba.conf"},
      {cluster.NewSchema(), E_QXDF_BANCO_INVALIDO, "vazio"},
      {readOnly, E_QXDF_BANCO_INDISPONIVEL, "leituras"},
  };
  for (const auto& c : cases) {
    SetConnection(c.value);
    ExpectRefused(c.code, c.what);
    EXPECT_EQ(ErrorFiles(DfFolder()).find("segredo"), std::string::npos) << c.value;
  }
  // A table locked elsewhere: busy within the budget, then served.
  SetConnection(connection_);
  SetSuiteBusyTimeoutForTesting(20);
  PGconn* holder = PQconnectdb(connection_.c_str());
  PQclear(PQexec(holder, "BEGIN; LOCK TABLE sessoes"));
  ExpectRefused(E_QXDF_BANCO_OCUPADO, "bloqueado");
  PQclear(PQexec(holder, "COMMIT"));
  PQfinish(holder);
  EXPECT_EQ(CQXBaseParaRotinas().Inicializa(kTestCompany, 1, 1), S_OK);  // served again
  cluster.Run("UPDATE versao_esquema SET versao = 99", connection_);
  ExpectRefused(E_QXDF_BANCO_VERSAO_NOVA, "99");
}

TEST_F(PostgresRefusalTest, ADatabaseThatGoesAwayMidTransactionFailsClearlyAndComesBack) {
  MakeCompany();
  const std::shared_ptr<SuiteDatabase> db = Open();
  const HRESULT hr = db->Write([&] {
    const HRESULT first = AdicionaFilial(*db, {7, "Sete"});
    test::PrivatePostgres::Get().CutConnections(connection_);
    // A failure the body leaves standing (as the change log's filing of events does) still
    // ends the transaction: what follows neither runs on a new connection nor commits.
    AdicionaFilial(*db, {8, "Oito"});
    return SUCCEEDED(first) ? AdicionaFilial(*db, {9, "Nove"}) : first;
  });
  EXPECT_EQ(hr, E_QXDF_BANCO_INDISPONIVEL);
  EXPECT_NE(db->message().find("PostgreSQL"), std::string::npos) << db->message();
  // Nothing of it stayed, and the next transaction connects again.
  std::vector<FilialCadastro> filiais;
  ASSERT_EQ(ListaFiliais(*db, &filiais), S_OK) << db->message();
  EXPECT_EQ(filiais.size(), 3u);
}

}  // namespace
}  // namespace qx
