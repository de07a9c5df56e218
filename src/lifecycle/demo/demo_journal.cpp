/*
 * Generates a whole business year of balanced journal vouchers for the demo books and hands them
 * one by one to a caller's sink, which can stop the run by returning false. JournalBuilder keeps
 * the year's running state: open receivables and payables in date-ordered heaps, bank orders
 * waiting for a statement, stock and cash balances, and the month's revenue and VAT totals that
 * month-end vouchers close and reset. The run posts an opening balance, then for each month a
 * random mix of invoice, cash and bank vouchers on workdays, followed by cost-of-goods,
 * depreciation, payroll and VAT vouchers. Every value comes from one seeded generator drawn in a
 * fixed order, so the same plan and partners give the same vouchers.
 */
#include "lifecycle/demo/demo_journal.h"

#include <algorithm>
#include <map>
#include <queue>
#include <span>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

#include "util/numbers.h"

namespace tarvo::demo {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr long long kVatBasisPoints = 1700;       // 17 %
constexpr long long kCashLimitCents = 100000;     // "blagajnickiLimit" 1000
constexpr long long kEquipmentCents = 3840000;    // office equipment, 20 % a year
constexpr long long kVehiclesCents = 5200000;     // vehicles, 15.5 % a year
// The monthly allowance per employee, subtracted before income tax is worked out.
constexpr long long kPersonalAllowanceCents = 30000;

// Share of an amount in basis points (1 % = 100), rounded half up to whole cents.
long long share(long long cents, long long basisPoints) { return (cents * basisPoints + 5000) / 10000; }

// Calendar arithmetic goes through sys_days, so adding days rolls over into the next month or
// year.
Date addDays(Date date, long long count) { return Date(sys_days(date) + days(count)); }
bool before(Date a, Date b) { return sys_days(a) < sys_days(b); }

// Only weekends are skipped; holidays count as workdays.
bool isWorkday(Date date) {
    const std::chrono::weekday day(sys_days{date});
    return day != std::chrono::Saturday && day != std::chrono::Sunday;
}

Date dayOf(int godina, int month, int day) {
    return Date(std::chrono::year(godina), std::chrono::month(static_cast<unsigned>(month)),
                std::chrono::day(static_cast<unsigned>(day)));
}

// year_month_day_last gives the 28th, 29th, 30th or 31st, as the month needs.
Date lastDayOfMonth(int godina, int month) {
    return Date(std::chrono::year_month_day_last(
        std::chrono::year(godina), std::chrono::month_day_last(std::chrono::month(static_cast<unsigned>(month)))));
}

// "03/2024": the period of a month-end voucher.
std::string period(int godina, int month) { return zeroPadded(month, 2) + "/" + std::to_string(godina); }

// Partner 0 is used for lines posted without a partner, as in the opening balance.
DemoLine debit(std::string konto, long long cents, std::string opis, std::string dokument, Date datum,
               int partnerid = 0) {
    return {std::move(dokument), std::move(opis), std::move(konto), partnerid, cents, 0, datum};
}

DemoLine credit(std::string konto, long long cents, std::string opis, std::string dokument, Date datum,
                int partnerid = 0) {
    return {std::move(dokument), std::move(opis), std::move(konto), partnerid, 0, cents, datum};
}

// A cash-desk expense kind with its account and the range its amounts are drawn from, in cents:
// 1000 to 12000 is 10.00 to 120.00.
struct CashExpense {
    std::string_view konto;
    std::string_view opis;
    long long minCents;
    long long maxCents;
};

constexpr CashExpense kCashExpenses[] = {
    {"5110", "Kancelarijski materijal", 1000, 12000},
    {"5311", "Poštanske usluge", 500, 6000},
    {"551", "Reprezentacija", 2000, 15000},
    {"5111", "Sredstva za čišćenje", 1000, 8000},
    {"5215", "Dnevnica za službeni put", 3000, 12000},
};

// The payroll summed over all employees, each part in cents.
struct Payroll {
    long long net = 0;
    long long pioIz = 0, zdravstvoIz = 0, nezaposlenostIz = 0;
    long long porez = 0;
    long long pioNa = 0, zdravstvoNa = 0, nezaposlenostNa = 0;

    long long doprinosiIz() const { return pioIz + zdravstvoIz + nezaposlenostIz; }
    long long doprinosiNa() const { return pioNa + zdravstvoNa + nezaposlenostNa; }
};

// The Federation's rates: 31 % contributions from and 10.5 % on the gross salary, 10 % income tax on what
// is left after the contributions and the personal allowance. Each employee is rounded on their own.
Payroll payrollOf(const std::vector<long long>& grossSalaries) {
    Payroll total;
    for (long long gross : grossSalaries) {
        // Example: a gross of 200000 cents gives 34000, 25000 and 3000 in contributions from it.
        // The tax base is 200000 − 62000 − 30000 = 108000, the tax is 10800 and the net is 127200,
        // with 12000, 8000 and 1000 paid on top of the gross.
        const long long pio = share(gross, 1700), zdravstvo = share(gross, 1250), nezaposlenost = share(gross, 150);
        // The base is floored at zero, so a low gross pays no tax.
        const long long base = std::max(0LL, gross - pio - zdravstvo - nezaposlenost - kPersonalAllowanceCents);
        const long long porez = share(base, 1000);
        total.pioIz += pio;
        total.zdravstvoIz += zdravstvo;
        total.nezaposlenostIz += nezaposlenost;
        total.porez += porez;
        total.net += gross - pio - zdravstvo - nezaposlenost - porez;
        total.pioNa += share(gross, 600);
        total.zdravstvoNa += share(gross, 400);
        total.nezaposlenostNa += share(gross, 50);
    }
    return total;
}

// An invoice or part of one waiting for its payment through the bank.
struct OpenItem {
    Date payDate;
    long long sequence = 0;  // makes the order total, whatever the heap does with equal dates
    int partnerid = 0;
    std::string dokument;
    long long cents = 0;
};

struct PaysLater {
    // Comparing with greater-than makes the priority queue a min-heap: top() is the earliest pay
    // date and, among equal dates, the item queued first.
    bool operator()(const OpenItem& a, const OpenItem& b) const {
        return std::make_tuple(sys_days(a.payDate), a.sequence) > std::make_tuple(sys_days(b.payDate), b.sequence);
    }
};

using OpenItems = std::priority_queue<OpenItem, std::vector<OpenItem>, PaysLater>;

// Lines a later bank statement carries on the other side of the bank account.
struct BankOrder {
    Date due;
    std::vector<DemoLine> lines;
};

enum class Slot { Incoming, Outgoing, Cash, Bank };  // the order of one day's vouchers

class JournalBuilder {
public:
    JournalBuilder(const JournalPlan& plan, const std::vector<DemoPartner>& partners)
        : plan_(plan), random_(plan.seed * 2654435761u + 1u), yy_(zeroPadded(plan.godina % 100, 2)) {
        for (const DemoPartner& partner : partners) {
            switch (partner.role) {
                case PartnerRole::Customer: customers_.push_back(&partner); break;
                case PartnerRole::GoodsSupplier: goodsSuppliers_.push_back(&partner); break;
                case PartnerRole::ServiceSupplier: serviceSuppliers_.push_back(&partner); break;
            }
            // Every partner, customers included, gets a starting invoice counter between 1 and
            // 300, which supplierInvoiceNumber then increments.
            supplierNumbers_[partner.id] = random_.between(1, 300);
        }
        // Invoice vouchers need a customer and purchase vouchers a goods supplier to pick from, so
        // the run is refused here without them.
        if (customers_.empty() || goodsSuppliers_.empty())
            throw std::invalid_argument("Demo knjige trebaju bar jednog kupca i jednog dobavljača robe");
        // Six employees get gross salaries of 1400.00 to 3800.00 in steps of 10.00, and these stay
        // the same every month.
        for (int i = 0; i < 6; ++i) employees_.push_back(random_.between(140, 380) * 1000);
    }

    void run(const VoucherSink& sink) {
        if (!emit(sink, openingBalance())) return;
        // The opening voucher and four month-end vouchers a month are counted off the plan, and
        // the rest are spread over the months: with 300 vouchers, 251 remain.
        const long long flexible = std::max(0LL, plan_.vouchers - 1 - 4 * 12);
        for (int month = 1; month <= 12; ++month) {
            // Differences of floors add up to exactly `flexible` over the year: with 251, January
            // gets 20 and February 41 − 20 = 21.
            const long long slots = flexible * month / 12 - flexible * (month - 1) / 12;
            for (const auto& [date, slot] : monthSlots(month, slots)) {
                // Empty vouchers are dropped by emit, so the sink can see fewer vouchers than the
                // plan's count.
                if (!emit(sink, voucherFor(slot, date))) return;
            }
            // Month-end vouchers come after the month's daily ones, so the totals they close
            // include them.
            for (const DemoVoucher& voucher : monthEnd(month)) {
                if (!emit(sink, voucher)) return;
            }
        }
    }

private:
    static bool emit(const VoucherSink& sink, const DemoVoucher& voucher) {
        // An empty voucher is skipped and counts as a request to continue.
        return voucher.lines.empty() || sink(voucher);
    }

    std::vector<std::pair<Date, Slot>> monthSlots(int month, long long count) {
        std::vector<Date> workdays;
        for (Date day = dayOf(plan_.godina, month, 1); !before(lastDayOfMonth(plan_.godina, month), day);
             day = addDays(day, 1)) {
            if (isWorkday(day)) workdays.push_back(day);
        }
        std::vector<std::pair<Date, Slot>> slots;
        for (long long i = 0; i < count; ++i) {
            // A draw of 1–34 makes an outgoing invoice voucher, 35–58 an incoming one, 59–82 a
            // bank statement and 83–100 a cash day.
            const long long draw = random_.between(1, 100);
            const Slot slot = draw <= 34 ? Slot::Outgoing : draw <= 58 ? Slot::Incoming : draw <= 82 ? Slot::Bank
                                                                                                     : Slot::Cash;
            slots.emplace_back(random_.pick(std::span<const Date>(workdays)), slot);
        }
        // Sorting by date and then by Slot's declared order puts a day's incoming invoices first
        // and its bank statement last.
        std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(sys_days(a.first), a.second) < std::make_tuple(sys_days(b.first), b.second);
        });
        return slots;
    }

    DemoVoucher voucherFor(Slot slot, Date date) {
        switch (slot) {
            case Slot::Outgoing: return outgoingInvoices(date);
            case Slot::Incoming: return incomingInvoices(date);
            case Slot::Cash: return cashDay(date);
            case Slot::Bank: return bankStatement(date);
        }
        return {};
    }

    const DemoPartner& pick(const std::vector<const DemoPartner*>& partners) {
        return *random_.pick(std::span<const DemoPartner* const>(partners));
    }

    // Most invoices are paid in full around their due date, some in two parts, a few not in this year.
    void expectPayment(OpenItems& items, const DemoPartner& partner, const std::string& dokument,
                       long long cents, Date date, int neverPercent) {
        // neverPercent is the chance that the item is never queued, so it stays unpaid in these
        // books.
        if (random_.chance(neverPercent)) return;
        // The pay date lands at least one day after the invoice: a 30-day term with a draw of −5
        // gives 25 days later.
        Date payDate = addDays(date, std::max(1LL, partner.rokpldana + random_.between(-5, 15)));
        if (random_.chance(10)) {
            // In a split, the first part is 30 % to 70 % of the amount, and the rest follows 15 to
            // 40 days after it.
            const long long first = share(cents, random_.between(3000, 7000));
            items.push({payDate, ++sequence_, partner.id, dokument, first});
            cents -= first;
            payDate = addDays(payDate, random_.between(15, 40));
        }
        items.push({payDate, ++sequence_, partner.id, dokument, cents});
    }

    DemoVoucher openingBalance() {
        const Date date = dayOf(plan_.godina, 1, 1);
        // Keyed by account and partner, with debits positive; the ordered map also fixes the order
        // of the voucher's lines.
        std::map<std::pair<std::string, int>, long long> balances;  // debit positive
        balances[{"0222", 0}] = kEquipmentCents;
        balances[{"0223", 0}] = kVehiclesCents;
        // This account carries a credit balance, hence the negative value.
        balances[{"0292", 0}] = -random_.between(2000000, 3000000);
        // The opening stock is kept as the level goodsPurchase tries to hold.
        openingStockCents_ = stockCents_ = random_.between(7000000, 9500000);
        balances[{"1310", 0}] = stockCents_;
        balances[{"2000", 0}] = random_.between(10000000, 16000000);
        cashBalance_ = random_.between(30000, 90000);
        balances[{"2050", 0}] = cashBalance_;
        for (const DemoPartner* customer : customers_) {
            if (!random_.chance(60)) continue;
            const long long cents = random_.between(50000, 900000);
            balances[{"2100", customer->id}] += cents;
            // Opening receivables are dated up to 40 days before the year's first day, so some are
            // due in January; they use neverPercent 5.
            expectPayment(receivables_, *customer, "", cents, addDays(date, random_.between(-40, 10)), 5);
        }
        for (const DemoPartner* supplier : goodsSuppliers_) {
            if (!random_.chance(70)) continue;
            const long long cents = random_.between(100000, 1200000);
            balances[{"4320", supplier->id}] -= cents;
            // Opening payables use neverPercent 0, so each one is queued for payment.
            expectPayment(payables_, *supplier, "", cents, addDays(date, random_.between(-30, 0)), 0);
        }
        // December's payroll and VAT of the year before are paid in January.
        const Payroll december = payrollOf(employees_);
        balances[{"4510", 0}] = -december.net;
        balances[{"4520", 0}] = -december.pioIz;
        balances[{"4521", 0}] = -december.pioNa;
        balances[{"4522", 0}] = -december.zdravstvoIz;
        balances[{"4523", 0}] = -december.zdravstvoNa;
        balances[{"4524", 0}] = -december.nezaposlenostIz;
        balances[{"4525", 0}] = -december.nezaposlenostNa;
        balances[{"4530", 0}] = -december.porez;
        // The December liabilities just opened are cleared by bank orders in the first days of
        // January.
        payrollPayment(december, period(plan_.godina - 1, 12), dayOf(plan_.godina, 1, 1));
        const long long vat = random_.between(200000, 600000);
        balances[{"4730", 0}] = -vat;
        vatPayment(vat, period(plan_.godina - 1, 12), dayOf(plan_.godina, 1, 1));
        balances[{"301", 0}] = -5000000;

        long long sum = 0;
        for (const auto& [key, cents] : balances) sum += cents;
        // The difference goes to a balancing account so the voucher balances: a debit surplus is
        // credited to 3400, a credit surplus is debited to 350, and a zero sum adds no line.
        balances[{sum > 0 ? "3400" : "350", 0}] -= sum;

        DemoVoucher voucher{vrsta::PocetnoStanje, "nalog prenosa početnog stanja", date, {}};
        for (const auto& [key, cents] : balances) {
            if (cents > 0) voucher.lines.push_back(debit(key.first, cents, "početno stanje", "", date, key.second));
            if (cents < 0) voucher.lines.push_back(credit(key.first, -cents, "početno stanje", "", date, key.second));
        }
        return voucher;
    }

    DemoVoucher outgoingInvoices(Date date) {
        DemoVoucher voucher{vrsta::IzlazneFakture, "", date, {}};
        const long long count = random_.between(1, 3);
        std::string first, last;
        for (long long i = 0; i < count; ++i) {
            const DemoPartner& customer = pick(customers_);
            // Invoice numbers run through the year as n/yy.
            const std::string number = std::to_string(++invoiceNumber_) + "/" + yy_;
            const long long goods = random_.between(30000, 1200000);
            const long long services = random_.chance(20) ? random_.between(5000, 150000) : 0;
            // VAT is worked out once on goods plus services: 1000.00 and 200.00 give share(120000,
            // 1700) = 20400.
            const long long vat = share(goods + services, kVatBasisPoints);
            const long long total = goods + services + vat;
            voucher.lines.push_back(debit("2100", total, "Izlazna faktura", number, date, customer.id));
            voucher.lines.push_back(credit("6000", goods, "Prihod od prodaje robe", number, date));
            if (services) voucher.lines.push_back(credit("6101", services, "Prihod od prodaje usluga", number, date));
            voucher.lines.push_back(credit("4700", vat, "Izlazni PDV", number, date));
            // Only goods count toward wholesale revenue, which drives cost of goods sold and
            // purchases; services take nothing from stock.
            wholesaleRevenue_ += goods;
            outputVat_ += vat;
            expectPayment(receivables_, customer, number, total, date, 5);
            if (first.empty()) first = number;
            last = number;
        }
        voucher.opis = count == 1 ? "Izlazna faktura " + first : "Izlazne fakture " + first + " - " + last;
        return voucher;
    }

    // Goods are bought in larger lots while the stock, less what this month's sales will take from it,
    // is below the opening stock.
    long long goodsPurchase() {
        // Here 75 % of the month's net revenue so far stands for the goods that month's sales take
        // out of stock. Example: a stock of 80000.00 and revenue of 20000.00 project 65000.00,
        // which is below an opening stock of 75000.00, so a large lot of 10000.00 to 25000.00 is
        // bought.
        const long long projected = stockCents_ - share(wholesaleRevenue_ + retailRevenue_, 7500);
        return projected < openingStockCents_ ? random_.between(1000000, 2500000) : random_.between(200000, 800000);
    }

    std::string supplierInvoiceNumber(const DemoPartner& supplier) {
        // Each supplier has its own counter. With n = 42, pattern 1 gives F-, the year and -0042,
        // pattern 2 gives 000042, and any other pattern gives 42/yy.
        const long long n = ++supplierNumbers_[supplier.id];
        switch (supplier.invoicePattern) {
            case 1: return "F-" + std::to_string(plan_.godina) + "-" + zeroPadded(n, 4);
            case 2: return zeroPadded(n, 6);
            default: return std::to_string(n) + "/" + yy_;
        }
    }

    DemoVoucher incomingInvoices(Date date) {
        DemoVoucher voucher{vrsta::UlazneFakture, "", date, {}};
        const long long count = random_.between(1, 3);
        std::string number;
        for (long long i = 0; i < count; ++i) {
            // When there are service suppliers, chance(30) picks one of them; otherwise a goods
            // supplier is picked.
            const bool service = !serviceSuppliers_.empty() && random_.chance(30);
            const DemoPartner& supplier = pick(service ? serviceSuppliers_ : goodsSuppliers_);
            number = supplierInvoiceNumber(supplier);
            const long long net =
                service ? random_.between(supplier.minNetCents, supplier.maxNetCents) : goodsPurchase();
            const long long vat = share(net, kVatBasisPoints);
            voucher.lines.push_back(credit("4320", net + vat, "Ulazna faktura", number, date, supplier.id));
            voucher.lines.push_back(service ? debit(supplier.expenseKonto, net, supplier.serviceText, number, date)
                                            : debit("1310", net, "Nabavka robe", number, date));
            voucher.lines.push_back(debit("2700", vat, "Ulazni PDV", number, date));
            inputVat_ += vat;
            // Only goods raise the stock; services are posted straight to the supplier's expense
            // account.
            if (!service) stockCents_ += net;
            expectPayment(payables_, supplier, number, net + vat, date, 4);
        }
        // A voucher of several invoices gets a general description, because only the last number
        // is kept.
        voucher.opis = count == 1 ? "Ulazna faktura " + number : "Ulazne fakture";
        return voucher;
    }

    DemoVoucher cashDay(Date date) {
        // The voucher description is the cash journal's running number, and each sale, expense and
        // deposit inside it gets its own document number.
        DemoVoucher voucher{vrsta::Blagajna, std::to_string(++cashJournal_), date, {}};
        const long long sales = random_.between(1, 3);
        for (long long i = 0; i < sales; ++i) {
            const std::string document = std::to_string(++cashDocument_);
            const long long net = random_.between(5000, 90000);
            const long long vat = share(net, kVatBasisPoints);
            voucher.lines.push_back(debit("2050", net + vat, "Gotovinska prodaja", document, date));
            voucher.lines.push_back(credit("6001", net, "Prihod od gotovinske prodaje", document, date));
            voucher.lines.push_back(credit("4701", vat, "PDV gotovinska prodaja", document, date));
            cashBalance_ += net + vat;
            retailRevenue_ += net;
            outputRetailVat_ += vat;
        }
        const long long expenses = random_.between(0, 2);
        for (long long i = 0; i < expenses; ++i) {
            const CashExpense& expense = random_.pick(std::span<const CashExpense>(kCashExpenses));
            const long long cents = random_.between(expense.minCents, expense.maxCents);
            // An expense larger than the cash on hand is skipped, so the cash balance never drops
            // below zero.
            if (cents > cashBalance_) continue;
            const std::string document = std::to_string(++cashDocument_);
            voucher.lines.push_back(credit("2050", cents, std::string(expense.opis), document, date));
            voucher.lines.push_back(debit(expenseAccount(expense), cents, std::string(expense.opis), document, date));
            cashBalance_ -= cents;
        }
        // Above 1000.00, the cash is banked down to 150.00 to 400.00: with 1350.00 on hand and a
        // draw of 200, the deposit is 1150.00.
        if (cashBalance_ > kCashLimitCents) {
            const long long deposit = cashBalance_ - random_.between(150, 400) * 100;
            const std::string document = std::to_string(++cashDocument_);
            voucher.lines.push_back(credit("2050", deposit, "Polog pazara na račun", document, date));
            voucher.lines.push_back(debit("20091", deposit, "Polog pazara na račun", document, date));
            cashBalance_ -= deposit;
            // The deposit goes to account 20091 today, and a bank order clears that account from
            // the bank's side on the first statement dated on or after the next day.
            bankOrders_.push_back({addDays(date, 1), {credit("20091", deposit, "Polog pazara", document, date)}});
        }
        return voucher;
    }

    DemoVoucher bankStatement(Date date) {
        const std::string number = std::to_string(++statementNumber_);
        DemoVoucher voucher{vrsta::Izvodi, "Izvod br. " + number, date, {}};
        std::vector<DemoLine> counter;
        // Every receivable due on or before the statement date is settled in this statement. Items
        // wait for the next Bank slot, and any still queued after the year's last statement stay
        // open.
        while (!receivables_.empty() && !before(date, receivables_.top().payDate)) {
            const OpenItem& item = receivables_.top();
            counter.push_back(credit("2100", item.cents, "Uplata kupca", item.dokument, date, item.partnerid));
            receivables_.pop();
        }
        while (!payables_.empty() && !before(date, payables_.top().payDate)) {
            const OpenItem& item = payables_.top();
            counter.push_back(debit("4320", item.cents, "Plaćanje dobavljaču", item.dokument, date, item.partnerid));
            payables_.pop();
        }
        std::vector<BankOrder> later;
        // Orders due later are kept for a later statement; due ones are moved in and re-dated to
        // this statement's date.
        for (BankOrder& order : bankOrders_) {
            if (before(date, order.due)) {
                later.push_back(std::move(order));
                continue;
            }
            for (DemoLine& line : order.lines) {
                line.datum = date;
                counter.push_back(std::move(line));
            }
        }
        bankOrders_ = std::move(later);
        // The bank fee is a debit among the counter lines, so it is paid out of the account along
        // with the rest.
        counter.push_back(debit("553", random_.between(100, 1200), "Naknada banke", number, date));

        // Counter credits are money coming in and counter debits are money going out, so the two
        // bank account lines make the voucher balance.
        long long in = 0, out = 0;
        for (const DemoLine& line : counter) {
            in += line.potrazujeCents;
            out += line.dugujeCents;
        }
        // The bank account first, as the statement posting writes it.
        if (in) voucher.lines.push_back(debit("2000", in, voucher.opis, number, date));
        if (out) voucher.lines.push_back(credit("2000", out, voucher.opis, number, date));
        for (DemoLine& line : counter) voucher.lines.push_back(std::move(line));
        return voucher;
    }

    void payrollPayment(const Payroll& payroll, const std::string& dokument, Date monthAfter) {
        // Salaries, contributions and tax are paid together, 4 to 9 days into the following month.
        const Date due = addDays(monthAfter, random_.between(4, 9));
        bankOrders_.push_back({due,
                               {debit("4510", payroll.net, "Isplata neto plata", dokument, due),
                                debit("4520", payroll.pioIz, "Uplata doprinosa", dokument, due),
                                debit("4522", payroll.zdravstvoIz, "Uplata doprinosa", dokument, due),
                                debit("4524", payroll.nezaposlenostIz, "Uplata doprinosa", dokument, due),
                                debit("4521", payroll.pioNa, "Uplata doprinosa", dokument, due),
                                debit("4523", payroll.zdravstvoNa, "Uplata doprinosa", dokument, due),
                                debit("4525", payroll.nezaposlenostNa, "Uplata doprinosa", dokument, due),
                                debit("4530", payroll.porez, "Uplata poreza na dohodak", dokument, due)}});
    }

    void vatPayment(long long cents, const std::string& dokument, Date monthAfter) {
        // VAT is due nine days after the first day of the following month.
        const Date due = addDays(monthAfter, 9);
        bankOrders_.push_back({due, {debit("4730", cents, "Uplata PDV-a", dokument, due)}});
    }

    std::vector<DemoVoucher> monthEnd(int month) {
        const Date date = lastDayOfMonth(plan_.godina, month);
        const Date nextMonth = addDays(date, 1);
        const std::string dokument = period(plan_.godina, month);
        std::vector<DemoVoucher> vouchers;

        DemoVoucher cogs{vrsta::Temeljnica, "Nabavna vrijednost prodate robe " + dokument, date, {}};
        // Never more than the stock holds.
        const long long retail = std::min(stockCents_, share(retailRevenue_, random_.between(7200, 7800)));
        const long long wholesale =
            std::min(stockCents_ - retail, share(wholesaleRevenue_, random_.between(7200, 7800)));
        if (wholesale) cogs.lines.push_back(debit("5000", wholesale, "NV prodate robe - veleprodaja", dokument, date));
        if (retail) cogs.lines.push_back(debit("5001", retail, "NV prodate robe - maloprodaja", dokument, date));
        if (wholesale + retail)
            cogs.lines.push_back(credit("1310", wholesale + retail, "Razduženje zalihe robe", dokument, date));
        stockCents_ -= wholesale + retail;
        vouchers.push_back(std::move(cogs));

        // Monthly depreciation is (768000 + 806000) / 12 = 131166 cents, the same every month.
        const long long depreciation = (share(kEquipmentCents, 2000) + share(kVehiclesCents, 1550)) / 12;
        vouchers.push_back({vrsta::Amortizacija, "Amortizacija za " + dokument, date,
                            {debit("5402", depreciation, "Amortizacija opreme", dokument, date),
                             credit("0292", depreciation, "Ispravka vrijednosti opreme", dokument, date)}});

        const Payroll payroll = payrollOf(employees_);
        // The debits for net pay, contributions and tax equal the credits to the liability
        // accounts, so the voucher balances.
        vouchers.push_back({vrsta::Plate, "Obračun plata za " + dokument, date,
                            {debit("5201", payroll.net, "Troškovi neto plata", dokument, date),
                             debit("5202", payroll.doprinosiIz(), "Troškovi doprinosa iz plate", dokument, date),
                             debit("5204", payroll.porez, "Troškovi poreza na dohodak", dokument, date),
                             debit("5203", payroll.doprinosiNa(), "Troškovi doprinosa na platu", dokument, date),
                             credit("4510", payroll.net, "Obaveze za neto plate", dokument, date),
                             credit("4520", payroll.pioIz, "Doprinos za PIO iz plate", dokument, date),
                             credit("4522", payroll.zdravstvoIz, "Doprinos za zdravstvo iz plate", dokument, date),
                             credit("4524", payroll.nezaposlenostIz, "Doprinos za nezaposl. iz plate", dokument, date),
                             credit("4530", payroll.porez, "Porez na dohodak", dokument, date),
                             credit("4521", payroll.pioNa, "Doprinos za PIO na platu", dokument, date),
                             credit("4523", payroll.zdravstvoNa, "Doprinos za zdravstvo na platu", dokument, date),
                             credit("4525", payroll.nezaposlenostNa, "Doprinos za nezaposl. na platu", dokument, date)}});
        // The payment is queued for the next month. December's payment falls into the following
        // year, after the year's last statement, so it is not paid in these books.
        payrollPayment(payroll, dokument, nextMonth);

        DemoVoucher vat{vrsta::ObracunPdv, "Obračun PDV-a za " + dokument, date, {}};
        if (outputVat_) vat.lines.push_back(debit("4700", outputVat_, "Zatvaranje izlaznog PDV-a", dokument, date));
        if (outputRetailVat_)
            vat.lines.push_back(debit("4701", outputRetailVat_, "Zatvaranje izlaznog PDV-a", dokument, date));
        if (inputVat_) vat.lines.push_back(credit("2700", inputVat_, "Zatvaranje ulaznog PDV-a", dokument, date));
        // Output VAT from invoices and the cash desk, less input VAT: a positive balance becomes a
        // liability paid next month, and a negative one a refund claim with no payment.
        const long long due = outputVat_ + outputRetailVat_ - inputVat_;
        if (due > 0) {
            vat.lines.push_back(credit("4730", due, "Obaveza za uplatu PDV-a", dokument, date));
            vatPayment(due, dokument, nextMonth);
        } else if (due < 0) {
            vat.lines.push_back(debit("2730", -due, "Potraživanje za povrat PDV-a", dokument, date));
        }
        vouchers.push_back(std::move(vat));

        // The monthly totals restart, so the next month's cost of goods, purchases and VAT see
        // only that month.
        wholesaleRevenue_ = retailRevenue_ = outputVat_ = outputRetailVat_ = inputVat_ = 0;
        return vouchers;
    }

    // With analytic accounts, the lower numbers take most of the lines (the cube of a uniform draw).
    std::string expenseAccount(const CashExpense& expense) {
        // Without analytic accounts, the expense kind's own account is used.
        if (plan_.expenseAccounts <= 0) return std::string(expense.konto);
        constexpr long long kSteps = 1000000;
        // u lies in [0, 1) in millionths, and the index is the floor of count × u³. With 100
        // accounts, u = 0.5 gives index 12 (account 519000013), so half of all draws fall on
        // indices 0 to 12.
        const double u = static_cast<double>(random_.between(0, kSteps - 1)) / kSteps;
        return expenseAccountCode(static_cast<int>(plan_.expenseAccounts * u * u * u));
    }

    JournalPlan plan_;
    DemoRandom random_;
    std::string yy_;
    std::vector<const DemoPartner*> customers_, goodsSuppliers_, serviceSuppliers_;
    // The last invoice number issued, per partner id.
    std::map<int, long long> supplierNumbers_;
    std::vector<long long> employees_;  // gross salaries in cents
    // Open items still to be paid by bank statements: receivables bring money in, payables take it
    // out.
    OpenItems receivables_, payables_;
    // Lines waiting for the first bank statement dated on or after their due date.
    std::vector<BankOrder> bankOrders_;
    // The tie-breaker for OpenItem, increased with every item queued.
    long long sequence_ = 0;
    long long invoiceNumber_ = 0, statementNumber_ = 0, cashJournal_ = 0, cashDocument_ = 0;
    // Cash on hand, in cents.
    long long cashBalance_ = 0;
    long long stockCents_ = 0, openingStockCents_ = 0;
    // The month's totals, reset in monthEnd.
    long long wholesaleRevenue_ = 0, retailRevenue_ = 0, outputVat_ = 0, outputRetailVat_ = 0, inputVat_ = 0;
};

}  // namespace

// Index 0 gives 519000001: indices start at 0 and account numbers at 1.
std::string expenseAccountCode(int index) { return "519" + zeroPadded(index + 1, 6); }

std::string expenseAccountName(int index) { return "Ostali troškovi, mjesto troška " + std::to_string(index + 1); }

void generateDemoJournal(const JournalPlan& plan, const std::vector<DemoPartner>& partners,
                         const VoucherSink& sink) {
    // A fresh builder on every call restarts the generator, so each call with the same plan and
    // partners gives the same sequence; the dry runs that size a year depend on this.
    JournalBuilder(plan, partners).run(sink);
}

}  // namespace tarvo::demo
